/*
 * Converts mono float samples with libswresample, the whole buffer in one call. Equal rates give
 * the samples back untouched; otherwise the length follows the ratio of the rates, so 48000
 * samples from 48000 to 44100 Hz become 44100.
 */
#include "Kantelo/Voice/Resample.h"

#include "ZorlinCore/ScopeGuard.h"

extern "C" {
#include <libswresample/swresample.h>
}

#include <stdexcept>

namespace Kantelo {

std::vector<float> Resample(std::vector<float> samples, int fromRate, int toRate)
{
    if (fromRate == toRate)
        return samples;

    AVChannelLayout mono{};
    av_channel_layout_default(&mono, 1);
    SwrContext* context = nullptr;
    // Stands before the allocation, so that the context is freed on both throws as well.
    const Zorlin::ScopeGuard release([&] { swr_free(&context); });
    if (swr_alloc_set_opts2(&context, &mono, AV_SAMPLE_FMT_FLT, toRate, &mono, AV_SAMPLE_FMT_FLT, fromRate, 0, nullptr)
            < 0
        || swr_init(context) < 0)
        throw std::runtime_error("cannot convert the voice's sample rate");

    std::vector<float> result(static_cast<std::size_t>(av_rescale(std::ssize(samples), toRate, fromRate)));

    // Silence pushes the last samples through the filter.
    constexpr std::size_t Padding = 256;
    samples.resize(samples.size() + Padding);
    auto* output = reinterpret_cast<std::uint8_t*>(result.data());
    // Taken after the resize, which may move the samples.
    const auto* input = reinterpret_cast<const std::uint8_t*>(samples.data());
    // The room in the result bounds the output, so the added silence never lengthens it.
    if (swr_convert(context, &output, static_cast<int>(result.size()), &input, static_cast<int>(samples.size())) < 0)
        throw std::runtime_error("cannot convert the voice's sample rate");
    return result;
}

}
