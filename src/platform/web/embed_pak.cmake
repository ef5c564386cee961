cmake_minimum_required(VERSION 3.25)
# Writes an assembler source that carries the pack IN as talvara_screens_pak .. talvara_screens_pak_end,
# the symbols the desktop build gets from screens_pak.S. WebAssembly's data symbols need their sizes.
file(SIZE ${IN} bytes)
file(WRITE ${OUT} "/* Generated from ${IN}. */
    .section .rodata.talvara_screens_pak,\"\",@
    .globl talvara_screens_pak
    .globl talvara_screens_pak_end
    .p2align 4
talvara_screens_pak:
    .incbin \"${IN}\"
talvara_screens_pak_end:
    .size talvara_screens_pak, ${bytes}
    .size talvara_screens_pak_end, 0
")
