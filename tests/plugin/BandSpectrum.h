// Long-term spectrum of a render in third-octave bands, and a distance between two such spectra that
// ignores the overall level: how alike two sounds are in colour, whatever their loudness.
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace bands
{
// Third-octave centres 1000 * 2^(k / 3) Hz for k = -17..13: 20 Hz to 20 kHz.
constexpr int kFirstBand = -17;
constexpr int kNumBands = 31;
// Bands further below the loudest part of the spectrum than this count as this far down, so that the
// colour of a sound, not the depth of its empty bands, decides the distance.
constexpr double kFloorDb = -60.0;

inline void fft(std::vector<std::complex<double>>& a)
{
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (size_t length = 2; length <= n; length <<= 1)
    {
        const double angle = -2.0 * 3.14159265358979323846 / (double)length;
        const std::complex<double> unit(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += length)
        {
            std::complex<double> w(1.0);
            for (size_t k = 0; k < length / 2; ++k)
            {
                const auto u = a[i + k];
                const auto v = a[i + k + length / 2] * w;
                a[i + k] = u + v;
                a[i + k + length / 2] = u - v;
                w *= unit;
            }
        }
    }
}

// Band levels in dB relative to the strongest band (0 dB at the top, kFloorDb at the bottom), from
// the average power spectrum of the mid signal in Hann-windowed frames overlapping by half.
inline std::vector<double> thirdOctaveLevels(const juce::AudioBuffer<float>& audio, double rate)
{
    constexpr int frame = 8192;
    const int n = audio.getNumSamples();
    const float* left = audio.getReadPointer(0);
    const float* right = audio.getReadPointer(audio.getNumChannels() > 1 ? 1 : 0);

    std::vector<double> power(frame / 2 + 1, 0.0);
    std::vector<std::complex<double>> buffer(frame);
    for (int start = 0; start + frame <= std::max(n, frame); start += frame / 2)
    {
        for (int i = 0; i < frame; ++i)
        {
            const double w = 0.5 - 0.5 * std::cos(2.0 * 3.14159265358979323846 * i / frame);
            const int at = start + i;
            buffer[(size_t)i] = at < n ? w * 0.5 * ((double)left[at] + right[at]) : 0.0;
        }
        fft(buffer);
        for (size_t k = 0; k < power.size(); ++k)
            power[k] += std::norm(buffer[k]);
    }

    std::vector<double> levels(kNumBands, 0.0);
    for (int b = 0; b < kNumBands; ++b)
    {
        const double centre = 1000.0 * std::pow(2.0, (kFirstBand + b) / 3.0);
        const double low = centre * std::pow(2.0, -1.0 / 6.0), high = centre * std::pow(2.0, 1.0 / 6.0);
        double sum = 1e-30;
        for (size_t k = 1; k < power.size(); ++k)
        {
            const double f = (double)k * rate / frame;
            if (f >= low && f < high)
                sum += power[k];
        }
        levels[(size_t)b] = 10.0 * std::log10(sum);
    }
    const double top = *std::max_element(levels.begin(), levels.end());
    for (auto& l : levels)
        l = std::max(kFloorDb, l - top);
    return levels;
}

// Root mean square of the band differences in dB, after aligning the two spectra's mean levels.
inline double distance(const std::vector<double>& a, const std::vector<double>& b)
{
    double meanDifference = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        meanDifference += (a[i] - b[i]) / (double)a.size();
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
    {
        const double d = a[i] - b[i] - meanDifference;
        sum += d * d;
    }
    return std::sqrt(sum / (double)a.size());
}
}  // namespace bands
