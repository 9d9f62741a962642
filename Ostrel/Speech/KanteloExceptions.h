#pragma once

#include "ZorlinCore/Diagnostics/Exceptions.h"

namespace Ostrel::Kantelo {

/// The speech program is not installed, did not start or does not answer.
class StartKanteloFailedException : public Zorlin::BasicException<std::runtime_error> {
public:
    using BasicException::BasicException;
    const char* GetMessageText() const override { return "KANTELOの起動に失敗しました"; }
};

/// The speech program runs, but has not answered in time: it is stuck, or the machine too busy.
class KanteloNotAnsweringException : public StartKanteloFailedException {
public:
    using StartKanteloFailedException::StartKanteloFailedException;
    const char* GetMessageText() const override { return "KANTELOが応答しません"; }
};

/// The speech program may not open as many files as it needs, as under a low `ulimit -n`.
class KanteloTooFewFilesException : public StartKanteloFailedException {
public:
    using StartKanteloFailedException::StartKanteloFailedException;
};

class InvalidKanteloVersionException : public Zorlin::BasicException<std::runtime_error> {
public:
    using BasicException::BasicException;
    const char* GetMessageText() const override { return "KANTELOが対応バージョンではありません"; }
};

class KanteloNoVoiceException : public Zorlin::BasicException<std::runtime_error> {
public:
    using BasicException::BasicException;
    const char* GetMessageText() const override { return "KANTELOに有効なボイスがありません"; }
};

/// The speech program refused a request or could not finish it.
class KanteloRequestException : public Zorlin::BasicException<std::runtime_error> {
public:
    using BasicException::BasicException;
    const char* GetMessageText() const override { return "KANTELOの処理に失敗しました"; }
};

/// Whatever a prediction announces, no voice is taken longer than this, in seconds: at this length its samples take
/// 350 MB.
inline constexpr double MaxVoiceSeconds = 30 * 60;

/// The request is longer than the program reads (its text or its reading) or than the client takes (its voice). It is
/// no fault of the program's: the user mends it by splitting the block, so the message is in the user's words.
class KanteloTooLongException : public KanteloRequestException {
public:
    static constexpr const char* TextTooLong
        = "このブロックは長すぎて音声にできません。2万字ほどまでに分けてください。";
    static constexpr const char* VoiceTooLong
        = "このブロックの音声は30分を超えるため、作れません。ブロックを分けてください。";

    explicit KanteloTooLongException(const char* text = TextTooLong)
        : KanteloRequestException(text)
    {
    }
};

}
