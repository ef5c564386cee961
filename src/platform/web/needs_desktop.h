#pragma once
// What the page's game says wherever online play would begin: browsers have no UDP.
namespace talvara::web {
inline constexpr const char* NeedsDesktop = "online play needs the desktop game";
}
