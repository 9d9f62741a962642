#pragma once

#include "QuillonLib/Model/QlnObject.h"

namespace Quillon {

/// A file may hold other numbers; they are kept, and behave like NoWait.
enum class QlnWaitType : std::int64_t { NoWait, WaitForEnd };

enum class QlnSeState { NoSound, NotFound, Found };

/// The sound effect that every script block and every slide has. Without an item it stands for no sound.
class QlnSeBase : public QlnObject {
public:
    static constexpr Zorlin::StringRef TypeName = "QlnSeBase";

    using QlnObject::QlnObject;

    Zorlin::StringRef GetTypeName() const override { return TypeName; }

    QlnSeState GetState() const;

    /// For how many seconds the sound holds up what follows it: 0 unless it is found and waited for.
    double GetWaitedDuration() const;

    void SetWaitType(QlnWaitType waitType);
    /// A new key counts as not found until it is looked up; an empty one removes the sound.
    void SetAudioItem(Zorlin::StringRef key);
    /// Throws std::logic_error on any thread but the GUI thread.
    void SetDuration(double seconds);
    void SetVolume(float volume);

    Zorlin::String AudioItem; ///< The key of an item of the sound library.
    QlnWaitType WaitType = QlnWaitType::WaitForEnd;
    float Volume = 1;

    // Not stored: the look-up in the sound library fills these in.
    double Duration = 0;
    bool IsFileFound = false;

protected:
    enum class Change { AudioItem, WaitType, Duration, Volume };

    virtual void announce(Change change) = 0;
    void describeMembers(Zorlin::Serialization::MemberList& members) override;
};

}
