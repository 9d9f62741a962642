#pragma once

#include "QuillonLib/Model/QlnVideoLog.h"
#include "ZorlinCore/List.h"

#include <memory>

namespace Ostrel::Kantelo {
class StreamResult;
}

namespace Quillon {

class AudioItem;
class AutoCaptureOperationVisitor;
class QlnScript;

/// One step of a recording. The steps only say what is to happen; the recorder visits them to make it happen.
class AutoCaptureOperation {
public:
    AutoCaptureOperation(
        Zorlin::StringRef logText, QlnVideoLogType logType, Zorlin::StringRef label, double duration = 0);
    virtual ~AutoCaptureOperation() = default;

    /// The name of the step's class, without "AutoCaptureOperation".
    virtual Zorlin::String GetName() const = 0;
    virtual void Accept(AutoCaptureOperationVisitor& visitor) = 0;
    virtual bool IsIndex() const { return false; }

    /// Shortens the step by `seconds` and answers them; one just as long is left with none. A shorter step stays, and
    /// answers its Duration.
    double ConsumeDuration(double seconds);

    double Duration; ///< For how many seconds the step holds up the next one.
    /// Whether ConsumeDuration took of the step's time: what is left is waited as it is, however short, since the step
    /// that took it spends that time in its place.
    bool IsShortened = false;
    Zorlin::String LogText; ///< The middle field of the step's log line.
    Zorlin::String Label; ///< What the step is, for people.
    QlnVideoLogType LogType;
    double Timestamp = 0; ///< When the step ran, in milliseconds of the steady clock.
};

/// The steps of a recording, in the order in which they run.
using AutoCaptureScript = Zorlin::List<std::shared_ptr<AutoCaptureOperation>>;

class AutoCaptureOperationClick;
class AutoCaptureOperationWait;
class AutoCaptureOperationMinimumWait;
class AutoCaptureOperationPlayVoice;
class AutoCaptureOperationPlaySE;
class AutoCaptureOperationStartBgm;
class AutoCaptureOperationStopBgm;
class AutoCaptureOperationBgmGradient;
class AutoCaptureOperationIndex;
class AutoCaptureOperationCheckPostion;

class AutoCaptureOperationVisitor {
public:
    virtual ~AutoCaptureOperationVisitor() = default;

    virtual void Visit(AutoCaptureOperationClick& step) = 0;
    virtual void Visit(AutoCaptureOperationWait& step) = 0;
    virtual void Visit(AutoCaptureOperationMinimumWait& step) = 0;
    virtual void Visit(AutoCaptureOperationPlayVoice& step) = 0;
    virtual void Visit(AutoCaptureOperationPlaySE& step) = 0;
    virtual void Visit(AutoCaptureOperationStartBgm& step) = 0;
    virtual void Visit(AutoCaptureOperationStopBgm& step) = 0;
    virtual void Visit(AutoCaptureOperationBgmGradient& step) = 0;
    virtual void Visit(AutoCaptureOperationIndex& step) = 0;
    virtual void Visit(AutoCaptureOperationCheckPostion& step) = 0;
};

/// What the kinds of step share. `Step` is the kind itself.
template <typename Step>
class BasicAutoCaptureOperation : public AutoCaptureOperation {
public:
    using AutoCaptureOperation::AutoCaptureOperation;

    Zorlin::String GetName() const final { return Step::Name; }
    void Accept(AutoCaptureOperationVisitor& visitor) final { visitor.Visit(static_cast<Step&>(*this)); }
};

/// Clicks the slide show on to its next effect or slide.
class AutoCaptureOperationClick final : public BasicAutoCaptureOperation<AutoCaptureOperationClick> {
public:
    static constexpr Zorlin::StringRef Name = "Click";
    using BasicAutoCaptureOperation::BasicAutoCaptureOperation;
};

/// Waits, and never less than 0.1 seconds.
class AutoCaptureOperationWait final : public BasicAutoCaptureOperation<AutoCaptureOperationWait> {
public:
    static constexpr Zorlin::StringRef Name = "Wait";
    using BasicAutoCaptureOperation::BasicAutoCaptureOperation;
};

/// Waits for the effects that outlast their narration.
class AutoCaptureOperationMinimumWait final : public BasicAutoCaptureOperation<AutoCaptureOperationMinimumWait> {
public:
    static constexpr Zorlin::StringRef Name = "MinimumWait";
    using BasicAutoCaptureOperation::BasicAutoCaptureOperation;

    double MinimumTime = Duration;
};

/// Starts a voice, from Stream or else from Samples, and waits for its end.
class AutoCaptureOperationPlayVoice final : public BasicAutoCaptureOperation<AutoCaptureOperationPlayVoice> {
public:
    static constexpr Zorlin::StringRef Name = "PlayVoice";
    using BasicAutoCaptureOperation::BasicAutoCaptureOperation;

    std::shared_ptr<Ostrel::Kantelo::StreamResult> Stream;
    std::shared_ptr<Zorlin::List<float>> Samples; ///< Mono, 48 kHz.
    std::shared_ptr<QlnScript> Script; ///< Whose voice it is. Only the GUI thread may look into it.
    float Volume = 1;
};

/// Starts a sound effect, and waits only when it has a Duration.
class AutoCaptureOperationPlaySE final : public BasicAutoCaptureOperation<AutoCaptureOperationPlaySE> {
public:
    static constexpr Zorlin::StringRef Name = "PlaySE";
    using BasicAutoCaptureOperation::BasicAutoCaptureOperation;

    std::shared_ptr<AudioItem> Item;
    float Volume = 1;
};

/// Has looping music start after a delay, without waiting for it.
class AutoCaptureOperationStartBgm final : public BasicAutoCaptureOperation<AutoCaptureOperationStartBgm> {
public:
    static constexpr Zorlin::StringRef Name = "StartBgm";
    using BasicAutoCaptureOperation::BasicAutoCaptureOperation;

    std::shared_ptr<AudioItem> Item;
    float Volume = 1;
    float Delay = 0; ///< In seconds.
};

/// Stops the music.
class AutoCaptureOperationStopBgm final : public BasicAutoCaptureOperation<AutoCaptureOperationStopBgm> {
public:
    static constexpr Zorlin::StringRef Name = "StopBgm";
    using BasicAutoCaptureOperation::BasicAutoCaptureOperation;
};

/// Fades the music from its full level, and waits. Without a Duration it does neither.
class AutoCaptureOperationBgmGradient final : public BasicAutoCaptureOperation<AutoCaptureOperationBgmGradient> {
public:
    static constexpr Zorlin::StringRef Name = "BgmGradient";
    using BasicAutoCaptureOperation::BasicAutoCaptureOperation;

    float Rate = 0; ///< The change of gain per second.
};

/// Marks the start of a slide; its LogText is the slide's title.
class AutoCaptureOperationIndex final : public BasicAutoCaptureOperation<AutoCaptureOperationIndex> {
public:
    static constexpr Zorlin::StringRef Name = "Index";
    using BasicAutoCaptureOperation::BasicAutoCaptureOperation;

    bool IsIndex() const override { return true; }

    int Index = 0; ///< The slide's number, from 1.
};

/// Ends the recording with an error unless the slide show stands where it should.
class AutoCaptureOperationCheckPostion final : public BasicAutoCaptureOperation<AutoCaptureOperationCheckPostion> {
public:
    static constexpr Zorlin::StringRef Name = "CheckPostion";
    using BasicAutoCaptureOperation::BasicAutoCaptureOperation;

    int Slide = 0; ///< From 1.
    int ClickIndex = 0; ///< The clicks made on that slide so far.
};

}
