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

}
