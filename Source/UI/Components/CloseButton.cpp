/*
 * Supplies the off and on images, their 16 × 16 size and a name, and leaves all behaviour to
 * IconButton.
 */
#include "UI/Components/CloseButton.h"

#include <ImagesData.h>

namespace Tonvia::UI::Components
{
namespace Images = Assets::Images;

CloseButton::CloseButton()
    : IconButton (makeIconSet (Images::close_off_icon_png, Images::close_off_icon_pngSize, Images::close_on_icon_png,
                               Images::close_on_icon_pngSize, 16, 16))
{
    setName ("Close");
}
} // namespace Tonvia::UI::Components
