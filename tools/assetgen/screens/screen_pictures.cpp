/*
 * Fills the pack with every screen's pictures by calling each screen's picture-set adder in turn.
 */
#include "generators.h"
#include "screens/picture_sets.h"

namespace assetgen {

void AddScreenPictures(PackWriter& pack) {
    screens::AddMenuPictures(pack);
    screens::AddOptionPictures(pack);
    screens::AddControlsPictures(pack);
    screens::AddSelectionPictures(pack);
    screens::AddLoadingViewPictures(pack);
    screens::AddArcadePictures(pack);
    screens::AddTrainingPictures(pack);
    screens::AddTitleProgramPictures(pack);
}

}  // namespace assetgen
