/*
 * Supplies the off and on images, their 20 × 20 size and a name, and leaves all behaviour to
 * IconButton.
 */
#include "UI/Components/ClearButton.h"

#include <ImagesData.h>

namespace Tonvia::UI::Components
{
namespace Images = Assets::Images;

ClearButton::ClearButton()
    : IconButton (makeIconSet (Images::clear_off_icon_png, Images::clear_off_icon_pngSize, Images::clear_on_icon_png,
                               Images::clear_on_icon_pngSize, 20, 20))
{
    setName ("Clear");
}
} // namespace Tonvia::UI::Components
