/*
 * Shows the pages of an installation wizard one after another in a single window. The constructor
 * opens the terms, and from there the button handlers call the method that builds the next or the
 * previous page. A page is built anew on each visit, so m_scope is what carries the user's choice
 * from page to page. Each page attaches its SizeChanged layout before it goes to showPage. The
 * last step closes the window and hands folder and scope to the task launcher.
 */
#include "Ambrel/AmbrelDialog.h"

#include "Ambrel/TaskLauncher.h"
#include "Pettrin/Common/MessagePanel.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinGUI/Controls/Label.h"
#include "ZorlinGUI/Controls/RadioButton.h"
#include "ZorlinGUI/Controls/TextBox.h"

namespace Quillon::Setup {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

/// The terms take some pages; the text box lays out its text whole, so a file far longer is damage and shows nothing.
constexpr std::uint64_t MaxTermsBytes = 1 << 20;

constexpr float ButtonGap = 8;
constexpr float GapAboveTerms = 16;
constexpr float GapBelowTerms = 20;

// Measured from the top left of the page's content.
constexpr Vector2 AllUsersOffset{60, 140};
constexpr Vector2 ThisUserOffset{60, 170};
constexpr float SummaryTop = 140;
constexpr float SummaryHeight = 60;

StringRef getScopeLabel(Scope scope)
{
    return scope == Scope::AllUsers ? "すべてのユーザー" : "このユーザーのみ";
}

TextBox& addReadOnlyText(Widget& page)
{
    return *page.AddNewChild<TextBox>("textBox", /*multiLine=*/true, /*readOnly=*/true);
}

// A file that cannot be read is logged and leaves the box empty; the exception goes no further, so
// the page still appears with its button.
void loadTerms(TextBox& textBox)
{
    try {
        textBox.SetText(FileSystem::ReadAllBytes(FileSystem::GetExecutableDirectory() / "terms.txt", MaxTermsBytes));
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    }
}

}

// Without an earlier installation the scope starts as ThisUser, which is also what the scope page
// first shows as checked.
AmbrelDialog::AmbrelDialog(TaskLauncher& launcher, std::optional<Scope> earlierInstallation)
    : SetupWindow(WizardTitle)
    , m_launcher(launcher)
    , m_installed(earlierInstallation.has_value())
    , m_scope(earlierInstallation.value_or(Scope::ThisUser))
{
    showEULA();
}

void AmbrelDialog::showEULA()
{
    const auto page = MakePtr<Widget>();
    Label& description = *page->AddNewChild<Label>("eulaDesc",
        "以下の使用許諾契約をお読みください。\r\nインストールを継続するためには、この規約に同意する必要があります。");
    TextBox& terms = addReadOnlyText(*page);
    loadTerms(terms);
    // With an earlier installation the scope page is passed over, since m_scope already holds the
    // scope of that installation.
    const Button& next = addNextButton(*page, "同意", [this] { m_installed ? showStartInstall() : showSelectMode(); });

    page->SizeChanged += [&root = *page, &description, &terms, &next] {
        const RectF area = getContentRect(root);
        const float top = area.y + description.GetHeight() + GapAboveTerms;
        description.SetPosition(area.Position());
        // The terms fill the room between description and button. With the content at y 0, a
        // description 40 high and the button at y 400, top is 56 and the height 400 - 20 - 56 =
        // 324.
        terms.SetBounds({area.x, top, area.width, next.GetPosition().y - GapBelowTerms - top});
    };
    showPage(page, "termsPage");
}

void AmbrelDialog::showSelectMode()
{
    const auto page
        = MakePtr<MessagePanel>("インストール先の設定", "Sprevik のインストール先ユーザーを設定します", Color::Black());
    RadioButton& allUsers = *page->AddNewChild<RadioButton>("allUserButton", getScopeLabel(Scope::AllUsers));
    RadioButton& thisUser = *page->AddNewChild<RadioButton>("currentUserButton", getScopeLabel(Scope::ThisUser));
    // The choice reaches m_scope here and not when a radio button is clicked, so going back to the
    // terms leaves the earlier scope in place.
    const Button& next = addNextButton(*page, "次へ", [this, &allUsers] {
        m_scope = allUsers.IsChecked() ? Scope::AllUsers : Scope::ThisUser;
        showStartInstall();
    });
    addBackButton(*page, next, &AmbrelDialog::showEULA);

    page->SizeChanged += [&root = *page, &allUsers, &thisUser] {
        const Vector2 origin = getContentRect(root).Position();
        allUsers.SetPosition(origin + AllUsersOffset);
        thisUser.SetPosition(origin + ThisUserOffset);
    };
    // The button matching m_scope is checked afterwards, so a user who returns from the
    // confirmation finds the earlier choice again.
    showPage(page, "scopePage");
    (m_scope == Scope::AllUsers ? allUsers : thisUser).SetChecked(true);
}

void AmbrelDialog::showStartInstall()
{
    const Path folder = GetInstallFolder(m_scope);
    const auto page
        = MakePtr<MessagePanel>("インストールを開始します", "以下の設定でインストールを開始します", Color::Black());
    TextBox& summary = addReadOnlyText(*page);
    summary.SetText(
        String::Format("{}にインストール\r\nインストール先: {}", getScopeLabel(m_scope), folder.ToNativeString()));
    // The handler keeps its own copy of the folder, so the task gets the very path that the
    // summary shows.
    const Button& next = addNextButton(*page, "開始", [this, folder] { startInstall(folder); });
    // Back leads to the scope page even if the terms led straight here, so the scope of an earlier
    // installation can still be changed.
    addBackButton(*page, next, &AmbrelDialog::showSelectMode);

    page->SizeChanged += [&root = *page, &summary] {
        const RectF area = getContentRect(root);
        summary.SetBounds({area.x, area.y + SummaryTop, area.width, SummaryHeight});
    };
    showPage(page, "confirmationPage");
}

void AmbrelDialog::startInstall(const Path& installFolder)
{
    // Closing first keeps a second click from starting a second task, or from opening a second error box.
    Close();
    m_launcher.LaunchInstall(installFolder, m_scope);
}

void AmbrelDialog::addBackButton(Widget& page, const Button& nextButton, void (AmbrelDialog::*showPrevious)())
{
    Button& back = *page.AddNewChild<Button>("backButton", Button::Style::Secondary, "戻る");
    back.Click += [this, showPrevious](const MouseEventArg&) { (this->*showPrevious)(); };
    // The place derives from the next button's bounds, which must be set before this handler runs.
    // With that button at x 500 and a back button 80 wide, x becomes 500 - 8 - 80 = 412.
    page.SizeChanged += [&back, &nextButton] {
        const RectF next = nextButton.GetBounds();
        back.SetBounds({next.x - ButtonGap - back.GetWidth(), next.y, back.GetWidth(), next.height});
    };
}

}
