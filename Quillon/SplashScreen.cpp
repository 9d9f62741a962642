#include "Quillon/SplashScreen.h"

#include "QuillonLib/App/QuillonApplication.h"
#include "QuillonLib/App/StartupExceptions.h"
#include "QuillonLib/Style/ImageResources.h"
#include "QuillonLib/Style/MessageBox.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Fonts/FontManager.h"
#include "ZorlinCore/Graphics/BitmapElement.h"
#include "ZorlinCore/Graphics/MutableTextElement.h"
#include "ZorlinCore/ScopeGuard.h"
#include "ZorlinCore/Threads/ThreadPool.h"
#include "ZorlinGUI/Controls/ProgressBar.h"
#include "ZorlinGUI/Frames/GUIManager.h"
#include "ZorlinGUI/Native/Application.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr float EdgeMargin = 32;
constexpr float BarHeight = 18;
constexpr float TextHeight = 24;
constexpr float TextPoints = 8;

/// Answers the message for the user when it fails.
std::optional<String> runStartupSequence(ProgressInfo& progress)
{
    try {
        QuillonApplication::GetInstance().Prepare(progress);
        return std::nullopt;
    } catch (const Ostrel::SoundOutException& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return String::Format("音声デバイスの初期化に失敗しました\r\n{}", exception.what());
    } catch (const FailedToConnectPPTException& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return exception.GetUserText();
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return String::Format("初期化処理に失敗しました\r\n{}", exception.what());
    } catch (...) {
        return "初期化処理に失敗しました: 不明なエラーです";
    }
}

}

SplashScreen::SplashScreen()
{
    SetName("SplashScreen");
    SetText(ProductTitle);
    SetWindowButtons(WindowButton::SystemMenu | WindowButton::MinimizeBox);
    SetTopMost(true);
    SetPlacement(WindowPlacement::Centered);
    // The sequence cannot be interrupted.
    OnClosing += [](ClosingEventArg& event) { event.cancel = true; };

    const auto content = MakePtr<Widget>();
    m_progressBar = content->AddNewChild<ProgressBar>("prog", ProgressBar::Style::Indeterminate);
    addImage(*content);
    addProgressText(*content);
    content->SizeChanged += [this] { layOutProgressBar(); };
    SetMainWidget(content);

    AddAnimation([this](std::uint64_t, std::uint64_t) {
        showProgress();
        return true;
    });
}

void SplashScreen::addImage(Widget& content)
{
    try {
        const auto picture = LoadImageFile(GetImageFolder() / "splash.png");
        const auto image = content.GetFigure().AddNew<BitmapElement>();
        image->SetWholeBitmap(picture);
        image->SetRect(image->GetSourceRect());
        SetClientSize(image->GetRect().Size());
    } catch (const std::exception&) {
        // The splash does its work without the picture.
    }
}

void SplashScreen::addProgressText(Widget& content)
{
    m_progressText = content.GetFigure().AddNew<MutableTextElement>();
    m_progressText->SetFont(FontManager::CreateDefaultFont(FontSize(TextPoints)));
    m_progressText->SetFillBrush(Color::Black());
    m_progressText->SetHorizontalAlignment(HorizontalAlignment::Right);
}

void SplashScreen::layOutProgressBar()
{
    const RectF area = GetMainWidget()->GetClientRect();
    m_progressBar->SetBounds(
        {EdgeMargin, area.height - EdgeMargin - BarHeight, area.width - 2 * EdgeMargin, BarHeight});
    GetMainWidget()->Redraw();
}

void SplashScreen::UpdateSkinElements()
{
    FramelessWindow::UpdateSkinElements();
    if (const auto content = GetMainWidget()) {
        const RectF area = content->GetClientRect();
        m_progressText->SetPosition({area.width - EdgeMargin, area.height - EdgeMargin - BarHeight - TextHeight});
    }
}

void SplashScreen::showProgress()
{
    if (const auto message = m_progress.GetMessage())
        m_progressText->SetText(*message);
    Redraw();
    GetMainWidget()->Redraw();
}

Property::Value SplashScreen::Inspect() const
{
    Property::Value properties = FramelessWindow::Inspect();
    properties["Message"] = m_progressText->GetText();
    return properties;
}

void SplashScreen::Start(std::function<void(int)> onDone)
{
    ShowModal(nullptr, [onDone = std::move(onDone)](const Ptr<Widget>&, int result) {
        Application::Quit();
        onDone(result);
    });
    const auto task = ThreadPool::Spawn(
        [this] { GUIManager::PostAsyncCall([this, error = runStartupSequence(m_progress)] { finish(error); }); });
    // The task uses this object, also when an exception ends the loop.
    const ScopeGuard waitForTask([&] { task->Wait(); });
    Application::RunUntilQuit();
}

void SplashScreen::finish(const std::optional<String>& error)
{
    if (error)
        ShowErrorMessageBox(this, *error);
    SetModalResult(error ? Failed : Succeeded);
    Close();
}

}
