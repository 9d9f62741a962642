#pragma once

#include "Ostrel/Presentation/Office/Profile.h"
#include "Ostrel/Presentation/Office/Uno.h"
#include "ZorlinCore/Threads/Process.h"

#include <com/sun/star/drawing/XDrawPage.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <functional>

namespace Ostrel::Office {

class VirtualDisplay;

/// For calls that only steer, and for those that read, write or draw.
constexpr std::chrono::seconds ShortLimit{20};
constexpr std::chrono::seconds LongLimit{180};

enum class FileFormat { Pptx, Ppt };

/// A LibreOffice process of our own and the connection to it. It is killed with the object.
class Instance {
public:
    /// Without a display it can open no window. Throws ComException.
    explicit Instance(const Zorlin::Path& programFolder, const VirtualDisplay* display = nullptr);
    ~Instance();

    /// All calls into the process are made inside `work`. When they take longer than `limit` the process is killed,
    /// which ends them. Their failures become a ComException that names `step`.
    void Call(Zorlin::StringRef step, std::chrono::seconds limit, const std::function<void()>& work);
    const Reference<css::uno::XComponentContext>& GetContext() const { return m_context; }

    /// Opens the instance's one document. Throws Zorlin::InvalidFormatException when LibreOffice cannot read it.
    void Load(const Zorlin::Path& file, FileFormat format);
    void Store(const Zorlin::Path& file, FileFormat format);
    const Reference<css::lang::XComponent>& GetDocument() const { return m_document; }
    const Zorlin::List<Reference<css::drawing::XDrawPage>>& GetPages() const { return m_pages; }

    // Any thread may use these.
    bool IsRunning() { return m_process->IsRunning(); }
    void WaitForExit() { m_process->Wait(); }
    void Kill() { m_process->Kill(); }

private:
    void start(const Zorlin::ProcessOptions& options);
    bool tryToConnect();

    Profile m_profile;
    bool m_hasDisplay;
    std::optional<Zorlin::Process> m_process;
    Reference<css::lang::XComponent> m_bridge;
    Reference<css::uno::XComponentContext> m_context;
    Reference<css::lang::XComponent> m_document;
    Zorlin::List<Reference<css::drawing::XDrawPage>> m_pages;
};

}
