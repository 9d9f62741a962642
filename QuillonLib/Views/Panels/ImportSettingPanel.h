#pragma once

#include "ZorlinGUI/Widgets/Widget.h"

namespace Quillon {

class NarratorSelector;
class QlnImportSetting;

/// The narrator of an import, and a link to the advanced settings. Every change goes straight into the record. When the
/// speech program does not offer the record's narrator, its first one is chosen at once.
class ImportSettingPanel final : public Zorlin::GUI::Widget {
public:
    /// The panel starts with the size that it needs.
    explicit ImportSettingPanel(std::shared_ptr<QlnImportSetting> setting);

private:
    Zorlin::Ptr<NarratorSelector> makeNarratorSelector();
    Zorlin::Ptr<Widget> makeAdvancedLink();

    std::shared_ptr<QlnImportSetting> m_setting;
};

}
