#include "Pettrin/Tasks/ElevatedTask.h"

#include "Pettrin/Common/Scope.h"
#include "Pettrin/Tasks/SetupCanceledException.h"
#include "Pettrin/Tasks/System.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Threads/Process.h"

#include <csignal>
#include <gio/gio.h>
#include <iostream>
#include <sys/stat.h>

namespace Quillon::Setup {

using namespace Zorlin;

namespace {

/// The first character of a line from the elevated process. Its text follows, percent-encoded.
enum class Line : char {
    Ready = 'R',
    Measuring = 'S',
    Progress = 'P',
    Message = 'M',
    Failure = 'F',
    Error = 'E',
    ProgramRuns = 'Q',
    Cancelled = 'C',
};

/// What the elevated process is told: to start the work, or the answer to whether the user has ended the program.
constexpr char GoAhead = 'G';
constexpr char ProgramEnded = 'Y';
constexpr char ProgramKept = 'N';

/// With this pkexec says that the user dismissed its dialog.
constexpr int DeclinedExitCode = 126;

void send(Line kind, StringRef text = {})
{
    std::cout << static_cast<char>(kind) << String::UrlEncode(text) << std::endl;
}

class PipedReport : public TaskReport {
public:
    void StartMeasuring() override { send(Line::Measuring); }
    void SetProgress(double fraction) override { send(Line::Progress, String::Format("{}", fraction)); }
    void SetMessage(StringRef text) override { send(Line::Message, text); }
    void AddFailure(StringRef text) override { send(Line::Failure, text); }
    bool AskToEndProgram() override
    {
        send(Line::ProgramRuns);
        return std::cin.get() == ProgramEnded;
    }
};

List<String> makeCommand(StringRef work)
{
    // pkexec drops the environment, so the root travels as an argument.
    List<String> command{
        FileSystem::GetExecutablePath().ToNativeString(), ElevatedSwitch, GetSystemRoot().ToNativeString(), work};
    // Without pkexec the user's own rights are all there is, which is enough for root.
    if (const Path pkexec = Process::FindProgram("pkexec"); !pkexec.IsEmpty())
        command.Insert(0, pkexec.ToNativeString());
    return command;
}

}

/// Unlike a Zorlin::Process it can be written to, and it is waited for: it may not be killed.
class ElevatedTask::Child {
public:
    struct Received {
        Line kind;
        String text;
    };

    explicit Child(const List<String>& command)
    {
        std::vector<const char*> arguments;
        for (const String& argument : command)
            arguments.push_back(argument.c_str());
        arguments.push_back(nullptr);

        const auto pipes
            = static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDIN_PIPE | G_SUBPROCESS_FLAGS_STDOUT_PIPE);
        g_autoptr(GError) error = nullptr;
        m_process.reset(g_subprocess_newv(arguments.data(), pipes, &error));
        if (!m_process)
            ZORLIN_THROW(IOException(error->message));
        m_output.reset(g_data_input_stream_new(g_subprocess_get_stdout_pipe(m_process.get())));
    }

    ~Child() { Finish(); }

    void Send(char byte)
    {
        g_output_stream_write(g_subprocess_get_stdin_pipe(m_process.get()), &byte, 1, nullptr, nullptr);
    }

    /// Nothing once the process has ended.
    std::optional<Received> Receive()
    {
        g_autofree char* line = g_data_input_stream_read_line(m_output.get(), nullptr, nullptr, nullptr);
        if (!line || !*line)
            return std::nullopt;
        g_autofree char* text = g_uri_unescape_string(line + 1, nullptr);
        return Received{static_cast<Line>(*line), text};
    }

    /// Closes its input and waits for its exit code, which is -1 after a fatal signal.
    int Finish()
    {
        GSubprocess* process = m_process.get();
        g_output_stream_close(g_subprocess_get_stdin_pipe(process), nullptr, nullptr);
        g_subprocess_wait(process, nullptr, nullptr);
        return g_subprocess_get_if_exited(process) ? g_subprocess_get_exit_status(process) : -1;
    }

private:
    struct Unref {
        void operator()(gpointer object) const { g_object_unref(object); }
    };

    std::unique_ptr<GSubprocess, Unref> m_process;
    std::unique_ptr<GDataInputStream, Unref> m_output;
};

ElevatedTask::ElevatedTask(StringRef work, TaskReport& report)
    : m_child(std::make_unique<Child>(makeCommand(work)))
{
    bool isProgramKept = false;
    String error = "管理者権限を取得できませんでした";
    while (const auto line = m_child->Receive()) {
        if (line->kind == Line::Ready)
            return;
        if (line->kind == Line::ProgramRuns)
            m_child->Send(report.AskToEndProgram() ? ProgramEnded : ProgramKept);
        else if (line->kind == Line::Cancelled)
            isProgramKept = true;
        else if (line->kind == Line::Error)
            error = line->text;
    }
    if (const int exitCode = m_child->Finish(); exitCode == DeclinedExitCode || isProgramKept)
        ZORLIN_THROW(SetupCanceledException(isProgramKept ? "Sprevik is running" : "elevation was declined"));
    ZORLIN_THROW(std::runtime_error(error));
}

ElevatedTask::~ElevatedTask() = default;

void ElevatedTask::Run(TaskReport& report)
{
    m_child->Send(GoAhead);
    String error = "処理が途中で終了しました";
    while (const auto line = m_child->Receive()) {
        switch (line->kind) {
        case Line::Measuring:
            report.StartMeasuring();
            break;
        case Line::Progress:
            report.SetProgress(line->text.ParseDouble().value_or(0));
            break;
        case Line::Message:
            report.SetMessage(line->text);
            break;
        case Line::Failure:
            report.AddFailure(line->text);
            break;
        case Line::Error:
            error = line->text;
            break;
        case Line::Ready:
        case Line::ProgramRuns:
        case Line::Cancelled:
            break;
        }
    }
    if (m_child->Finish() != EXIT_SUCCESS)
        ZORLIN_THROW(std::runtime_error(error));
}

int ElevatedTask::Serve(const Path& systemRoot, const std::function<std::optional<Path>()>& findProgram,
    const std::function<void(TaskReport&)>& work)
{
    setenv(SystemRootVariable, systemRoot.c_str(), true);
    // What is made here is for everybody to read, whatever the user's own mask.
    umask(S_IWGRP | S_IWOTH);
    // The standard output is the pipe, and the work goes on when nobody reads it any more.
    Logger::SetOutputMask(0);
    std::signal(SIGPIPE, SIG_IGN);

    PipedReport report;
    try {
        if (const auto program = findProgram())
            WaitUntilProgramEnds(*program, [&] { return report.AskToEndProgram(); });
    } catch (const SetupCanceledException&) {
        send(Line::Cancelled);
        return EXIT_FAILURE;
    } catch (const std::exception& exception) {
        send(Line::Error, exception.what());
        return EXIT_FAILURE;
    }

    send(Line::Ready);
    if (std::cin.get() != GoAhead)
        return EXIT_FAILURE;
    try {
        work(report);
        return EXIT_SUCCESS;
    } catch (const std::exception& exception) {
        send(Line::Error, exception.what());
        return EXIT_FAILURE;
    }
}

}
