#include "ui/device_combo_box.h"

namespace quillet {

void DeviceComboBox::showPopup()
{
    if (onDropDown)
        onDropDown();
    QComboBox::showPopup();
}

}  // namespace quillet
