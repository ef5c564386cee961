# Writes OUT, a header defining TALVARA_CORE_HASH: the hash of the fight core's sources (FILES, a
# list joined with "|", named relative to ROOT). Two builds whose fight rules or netcode differ in
# any byte get other build ids, and refuse to play each other instead of going out of step.
string(REPLACE "|" ";" files "${FILES}")
list(SORT files)
set(all "")
foreach(file IN LISTS files)
  file(SHA256 "${file}" content)
  file(RELATIVE_PATH name "${ROOT}" "${file}")
  string(APPEND all "${name} ${content}\n")
endforeach()
string(SHA256 hash "${all}")
string(SUBSTRING "${hash}" 0 16 hash)
file(WRITE "${OUT}.new" "#pragma once\n#define TALVARA_CORE_HASH 0x${hash}ull\n")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
