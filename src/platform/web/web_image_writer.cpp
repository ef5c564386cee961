#include "platform/image_writer.h"

#include "platform/web/rgba_picture.h"
#include "platform/web/web_page.h"

namespace talvara::platform {

// The page has no files to write a picture to: the picture is shown on the canvas, and a test
// that asked for it screenshots the page before the game goes on.
void WriteImage(const Surface& picture, const std::string& path) {
    web::RgbaPicture rgba;
    web::ShowPicture(rgba.From(picture).data(), picture.Width(), picture.Height());
    web::AwaitShotTaken(path);
}

}  // namespace talvara::platform
