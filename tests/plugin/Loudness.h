// Integrated loudness of a stereo render by ITU-R BS.1770: K-weighting, mean square in 400 ms blocks
// overlapping by 75 %, an absolute gate at -70 LKFS and a relative gate 10 LU below the mean of the
// blocks that pass the absolute one.
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <limits>
#include <vector>

namespace loudness
{
// The standard gives the K-weighting as two biquads at 48 kHz only: renders measured here use that rate.
constexpr double kRate = 48000.0;

struct Biquad
{
    double b0, b1, b2, a1, a2;
    double z1 = 0.0, z2 = 0.0;

    double process(double x)
    {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// Stage one models the head as a high shelf of about +4 dB; stage two is the revised low-frequency
// B-weighting high-pass. Coefficients as tabulated in the standard for 48 kHz.
inline Biquad headShelf()
{
    return {1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585};
}
inline Biquad lowCut() { return {1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621}; }

// Mean square of the K-weighted channel in every 400 ms block, stepping by 100 ms.
inline std::vector<double> blockPowers(const float* x, int numSamples)
{
    const int blockLength = (int)(0.4 * kRate);
    const int step = (int)(0.1 * kRate);
    std::vector<double> weighted((size_t)numSamples);
    auto shelf = headShelf();
    auto cut = lowCut();
    for (int i = 0; i < numSamples; ++i)
        weighted[(size_t)i] = cut.process(shelf.process(x[i]));

    std::vector<double> powers;
    for (int start = 0; start + blockLength <= numSamples; start += step)
    {
        double sum = 0.0;
        for (int i = start; i < start + blockLength; ++i)
            sum += weighted[(size_t)i] * weighted[(size_t)i];
        powers.push_back(sum / blockLength);
    }
    return powers;
}

inline double blockLoudness(double power) { return -0.691 + 10.0 * std::log10(power); }

// Integrated loudness in LUFS of a stereo buffer at 48 kHz (both channels weighted 1); minus infinity
// when no block passes the absolute gate.
inline double integrated(const juce::AudioBuffer<float>& audio)
{
    auto sums = blockPowers(audio.getReadPointer(0), audio.getNumSamples());
    const auto right = blockPowers(audio.getReadPointer(audio.getNumChannels() > 1 ? 1 : 0), audio.getNumSamples());
    for (size_t j = 0; j < sums.size(); ++j)
        sums[j] += right[j];

    const auto gatedMean = [&](double gate)
    {
        double total = 0.0;
        int count = 0;
        for (double s : sums)
            if (s > 0.0 && blockLoudness(s) > gate)
            {
                total += s;
                ++count;
            }
        return count > 0 ? total / count : 0.0;
    };

    constexpr double absoluteGate = -70.0;
    const double ungated = gatedMean(absoluteGate);
    if (ungated <= 0.0)
        return -std::numeric_limits<double>::infinity();
    const double relativeGate = blockLoudness(ungated) - 10.0;
    return blockLoudness(gatedMean(std::max(absoluteGate, relativeGate)));
}
}  // namespace loudness
