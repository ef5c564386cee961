// The page starts the desktop's main (compiled as talvara_main) and tells the page how it ended,
// since the browser never sees main return once the game has waited for a frame.
#include "platform/web/web_page.h"

int talvara_main(int argc, char** argv);

int main(int argc, char** argv) {
    const int code = talvara_main(argc, argv);
    talvara::platform::web::ReportExit(code);
    return code;
}
