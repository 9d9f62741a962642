/*
 * Gives the parts of a recording their Japanese wording as inline constants, so that many sources
 * can include the header and each constant still exists only once.
 */
#pragma once

#include "ZorlinCore/Text/StringRef.h"

// What the steps of a recording are called.
namespace Quillon::CaptureLabels {

inline constexpr Zorlin::StringRef Transition = "トランジション";
inline constexpr Zorlin::StringRef EffectWait = "エフェクト待ち";
inline constexpr Zorlin::StringRef NextEffect = "次へ";
inline constexpr Zorlin::StringRef NextSlide = "次のスライドへ";
inline constexpr Zorlin::StringRef CheckPosition = "スライド位置の確認";
inline constexpr Zorlin::StringRef SoundEffect = "効果音";
inline constexpr Zorlin::StringRef StartBgm = "BGM開始";
inline constexpr Zorlin::StringRef StopBgm = "BGM停止";
inline constexpr Zorlin::StringRef FadeBgm = "BGMの音量絞り開始";

}
