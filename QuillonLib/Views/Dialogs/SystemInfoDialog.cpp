/*
 * Collects program versions and computer data into one text while the dialog is built, and shows
 * it in a read-only box with buttons to copy it, open the log folder and close. The copy button
 * reads the text back from the box, so it passes on what the user sees. DescribeComputer takes its
 * data as an argument, which keeps the wording apart from the collecting.
 */
#include "QuillonLib/Views/Dialogs/SystemInfoDialog.h"

#include "Ostrel/Presentation/PowerPointManager.h"
#include "Ostrel/Speech/KanteloAPI.h"
#include "QuillonLib/App/QuillonApplication.h"
#include "QuillonLib/App/Shell.h"
#include "QuillonLib/App/SystemInfo.h"
#include "QuillonLib/Speech/KanteloController.h"
#include "QuillonLib/Style/MessageBox.h"
#include "QuillonLib/Style/QuillonGUIStyle.h"
#include "QuillonLib/Views/Dialogs/DialogParts.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinGUI/Controls/TextBox.h"
#include "ZorlinGUI/Native/Application.h"
#include "ZorlinGUI/Native/Clipboard.h"

#include <charconv>

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr SizeF ClientSize{520, 480};
constexpr std::int64_t BytesPerMegabyte = 1024 * 1024;

String getPresentationProgramVersion()
{
    // A failure is logged and gives an empty version, so the dialog still opens and the line stays
    // in the text without a number.
    try {
        return Ostrel::PowerPointManager::Create()->GetVersion();
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return {};
    }
}

String describePrograms()
{
    String text = "[Version]\n";
    // Without a speech controller this line is missing; with a controller but no client it stands
    // with an empty version.
    if (const auto& controller = QuillonApplication::GetInstance().SpeechController) {
        const auto& client = controller->GetClient();
        text += String::Format("KANTELO : {}\n", client ? client->GetVersion() : String());
    }
    return text + String::Format("LibreOffice : {}\n", getPresentationProgramVersion());
}

// 0 for a text that does not start with a number.
std::int64_t toMegabytes(StringRef bytesText)
{
    std::int64_t bytes = 0;
    // `bytes` keeps its 0 when from_chars fails, also for a number too large for 64 bits. The
    // division rounds down: "17179869184" gives 16384, and "1048575" gives 0.
    std::from_chars(bytesText.data(), bytesText.data() + bytesText.size(), bytes);
    return bytes / BytesPerMegabyte;
}

}

SystemInfoDialog::SystemInfoDialog()
    : FixedDialog("SystemInfoDialog", "システム情報")
{
    const auto panel = MakePtr<Widget>();
    const auto infoBox = panel->AddNewChild<TextBox>("infoBox", /*multiLine*/ true, /*readOnly*/ true);
    infoBox->SetText(describePrograms() + DescribeComputer(CollectSystemInfo()));
    const auto copyButton
        = MakeDialogButton("copyButton", "コピー", [this, infoBox] { copyReport(infoBox->GetText()); });
    const auto logButton = MakeDialogButton("logButton", "ログ情報", [this] { openLogFolder(); });
    const auto okButton = MakeDialogButton("okButton", "OK", [this] { Close(); });
    for (const auto& button : {copyButton, logButton, okButton})
        panel->AddChild(button);

    // The panel is captured by reference, as its own event holds the handler.
    panel->SizeChanged += [&panel = *panel, infoBox, copyButton, logButton, okButton] {
        const float padding = GetQuillonGUIStyle()->PanelPadding;
        const RectF content = panel.GetClientRect().Inflated(-2 * padding);
        PlaceBottomButtons(content, {copyButton, logButton}, padding, *okButton);
        // The box takes the height that the buttons leave, less two paddings: a content height of
        // 440, a button height of 30 and a padding of 5 give 440 - 30 - 10 = 400.
        infoBox->SetBounds({content.x, content.y, content.width, content.height - okButton->GetHeight() - 2 * padding});
    };
    SetClientSize(ClientSize);
    SetMainWidget(panel);
}

// The headings are written even when their lists are empty.
String SystemInfoDialog::DescribeComputer(const SystemInfo& info)
{
    String text = String::Format("[OS]\n{}\nBuild : {}\n[CPU]\n{}\n", info.OsName, info.OsBuildNumber, info.CpuName);

    text += "[Memory]\n";
    for (const String& capacity : info.MemoryCapacities)
        text += String::Format("{} MB\n", toMegabytes(capacity));

    text += "[Video]\n";
    for (int index = 0; index < info.VideoControllerNames.Count(); ++index) {
        text += info.VideoControllerNames[index] + "\n";
        // Names and driver versions are matched by index; a name without a version stands alone.
        if (info.VideoDriverVersions.IsValidIndex(index))
            text += info.VideoDriverVersions[index] + "\n";
    }

    text += "[Network]\n";
    for (const String& name : info.NetworkAdapterNames)
        text += name + "\n";

    return text + String::Format("[BIOS]\n{}\n", info.BiosManufacturer);
}

void SystemInfoDialog::copyReport(StringRef report) const
{
    Clipboard::SetText(report);
    Application::ShowMessageBox(
        this, "システム情報をクリップボードにコピーしました", "システム情報", MessageBoxIcon::Information);
}

void SystemInfoDialog::openLogFolder() const
{
    // An empty path means that no log folder is set, so the user gets a message instead of a
    // folder.
    if (const Path folder = Logger::GetLogDirectory(); !folder.IsEmpty())
        OpenWithShellOrTell(folder.ToString());
    else
        ShowErrorMessageBox(this, "ログフォルダーが設定されていません");
}

}
