// Which class each kind of template item becomes.
#include "platform/dialogs/ButtonControl.h"
#include "platform/dialogs/ComboBoxControl.h"
#include "platform/dialogs/ControlWindow.h"
#include "platform/dialogs/EditControl.h"
#include "platform/dialogs/ListViewControl.h"
#include "platform/dialogs/StaticControl.h"

namespace zplat {

// Makes the control object for one template item and hands its ownership to the caller. The four
// button kinds share one class, which tells them apart by Kind() when it runs.
std::unique_ptr<ControlWindow> MakeControl(DialogState& dialog, const DialogItem& item) {
    switch (item.kind) {
        case DialogItemKind::PushButton:
        case DialogItemKind::DefPushButton:
        case DialogItemKind::AutoRadioButton:
        case DialogItemKind::GroupBox:
            return std::make_unique<ButtonControl>(dialog, item);
        case DialogItemKind::Edit:
            return std::make_unique<EditControl>(dialog, item);
        case DialogItemKind::ComboBox:
            return std::make_unique<ComboBoxControl>(dialog, item);
        case DialogItemKind::ListView:
            return std::make_unique<ListViewControl>(dialog, item);
        case DialogItemKind::Static:
        case DialogItemKind::Icon:
            // Leaves the switch for the StaticControl below, which also catches a value outside
            // the listed kinds, so the result is never null.
            break;
    }
    return std::make_unique<StaticControl>(dialog, item);
}

}  // namespace zplat
