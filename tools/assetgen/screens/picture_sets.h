#pragma once
#include "common/pack_writer.h"

namespace assetgen::screens {
// Each adds one screen's pictures to the pack under the names the screens load them by.
void AddMenuPictures(PackWriter& pack);
void AddOptionPictures(PackWriter& pack);
void AddControlsPictures(PackWriter& pack);
void AddSelectionPictures(PackWriter& pack);
void AddLoadingViewPictures(PackWriter& pack);
void AddArcadePictures(PackWriter& pack);
void AddTrainingPictures(PackWriter& pack);
// The title program's scene and name, apart, so that it can reveal the name.
void AddTitleProgramPictures(PackWriter& pack);
}  // namespace assetgen::screens
