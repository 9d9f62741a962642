#pragma once

#include "QuillonLib/Views/Panels/PanelParts.h"
#include "ZorlinGUI/Controls/CheckBox.h"
#include "ZorlinGUI/Controls/TextBox.h"
#include "ZorlinGUI/Frames/FixedWindow.h"

namespace Quillon {

class QlnImportSetting;
class QlnLabelItemListLayoutPanel;

/// The options of an import beside its narrator. Every change goes straight into the record.
class AdvancedImportSettingDialog final : public Zorlin::GUI::FixedWindow {
public:
    explicit AdvancedImportSettingDialog(std::shared_ptr<QlnImportSetting> setting);

private:
    using Flag = bool QlnImportSetting::*;

    struct Option {
        Zorlin::StringRef name;
        Zorlin::StringRef text;
        Zorlin::StringRef toolTip{};
        Flag flag = nullptr;
        Flag parent = nullptr; ///< The option is only available while this one is on.
    };

    struct OptionBox {
        Option option;
        Zorlin::Ptr<Zorlin::GUI::CheckBox> box;
    };

    void addOption(const Option& option);
    void addClickTexts();
    void addCloseButton();
    void update();

    std::shared_ptr<QlnImportSetting> m_setting;
    Zorlin::Ptr<QlnLabelItemListLayoutPanel> m_form;
    Zorlin::List<OptionBox> m_options;
    Zorlin::Ptr<Zorlin::GUI::TextBox> m_clickTexts;
    UpdateGuard m_updating;
};

}
