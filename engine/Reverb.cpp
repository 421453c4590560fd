// Stereo algorithmic reverb: mono pre-delay, band-shaping input filters, four drifting feedback
// lines and five all-pass diffusers per channel, all of prime length.
#include "engine/Reverb.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/EffectSampleRate.h"
#include "engine/RandomSource.h"

namespace
{
// The pre-delay line is one second long, raised to a prime by primeLength like every other line.
constexpr float kPreDelayMs = 1000.0f;
// Alternate lines of each channel are lengthened by 0.8%, the even lanes on the left and the odd
// lanes on the right.
constexpr float kStretch = 1.008f;
constexpr float kLeftDiffuserScale = 0.105f;
constexpr float kRightDiffuserScale = 0.1f;
constexpr int kFirstDiffuserTime = 3;
// Feedback gain is decay times this, so the largest decay of 0.99 feeds back 0.98802.
constexpr float kFeedbackScale = 0.998f;
constexpr float kInputScale = 0.25f;  // mono sum with headroom for the resonant lines

bool isPrime(int n)
{
    // Trial division up to the square root; widening to long long stops divisor * divisor from
    // overflowing int near the top of its range.
    for (int divisor = 2; static_cast<long long>(divisor) * divisor <= n; ++divisor)
        if (n % divisor == 0)
            return false;
    return true;
}
}  // namespace

// Index 8 gives 82 ms, and each step down divides by 2^(1/9); for example, index 4 gives 82 /
// 2^(4/9), about 60.3 ms.
float Reverb::baseTimeMs(int index) { return 82.0f / std::pow(2.0f, static_cast<float>(8 - index) / 9.0f); }

int Reverb::primeLength(float timeMs, float rate)
{
    // Truncates to whole samples. For example, 10 ms at 44,100 Hz is 441 samples; 441 and 442 are
    // not prime, so 443 is returned.
    int samples = static_cast<int>(timeMs * rate / 1000.0f);
    // Lengths of 0 to 3 skip the prime search. ReverbLines still raises any feedback line below 2
    // to 2.
    if (samples < 4)
        return samples;
    while (!isPrime(samples))
        ++samples;
    return samples;
}

namespace
{
// The feedback lines' lengths at a rate, in ReverbLines' lane order. Lines of one channel are
// stretched where the other's are not, so the channels decorrelate.
std::array<int, ReverbLines::kLines> lineLengths(float rate)
{
    std::array<int, ReverbLines::kLines> lengths{};
    for (int k = 0; k < Reverb::kLinesPerChannel; ++k)
    {
        const float time = Reverb::baseTimeMs(k);
        const bool even = k % 2 == 0;
        lengths[(size_t)k] = Reverb::primeLength(even ? time * kStretch : time, rate);
        lengths[(size_t)(k + Reverb::kLinesPerChannel)] = Reverb::primeLength(even ? time : time * kStretch, rate);
    }
    return lengths;
}

// The eight drift seeds, the left channel's lines first.
std::array<std::int32_t, ReverbLines::kLines> drawSeeds(RandomSource& random)
{
    std::array<std::int32_t, ReverbLines::kLines> seeds{};
    // The draws come from the shared source in lane order, so the reverb's results depend on how
    // many values were taken from it before.
    for (auto& seed : seeds)
        seed = random.next();
    return seeds;
}
}  // namespace

// Later initializers read the sampleRate member, which is valid because it is declared first and
// so is initialized first.
Reverb::Reverb(float rate, RandomSource& random)
    : sampleRate(effects::usableSampleRate(rate))
    , preDelayLine(static_cast<size_t>(primeLength(kPreDelayMs, sampleRate)), 0.0f)
    , lines(lineLengths(sampleRate), drawSeeds(random))
    , inputFilterA(sampleRate, 0.0f)
    , inputFilterB(sampleRate, 1.0f)
{
    for (int j = 0; j < kDiffusersPerChannel; ++j)
    {
        // The diffusers use base times 3 to 7 at about a tenth of their length. The left scale is
        // larger, so the two channels' diffusers differ.
        const float time = baseTimeMs(kFirstDiffuserTime + j);
        leftDiffusers.emplace_back(primeLength(time * kLeftDiffuserScale, sampleRate));
        rightDiffusers.emplace_back(primeLength(time * kRightDiffuserScale, sampleRate));
    }
}

void Reverb::process(float left, float right, float& wetLeft, float& wetRight)
{
    const float sum = (left + right) * kInputScale;
    // A NaN or infinite input is kept out of the one-second line.
    const float mono = std::isfinite(sum) ? sum : 0.0f;

    const int preDelayLength = static_cast<int>(preDelayLine.size());
    // The distance runs from 1 sample at preDelay 0 to length - 1 at preDelay 1, since (length -
    // 2) * 1 + 1 = length - 1; the read happens before the write, so distance 1 returns the sample
    // stored on the previous call.
    const int distance = static_cast<int>(std::floor(static_cast<float>(preDelayLength - 2) * preDelay + 1.0f));
    int read = preDelayWriteIndex - distance;
    if (read < 0)
        read += preDelayLength;
    const float delayed = preDelayLine[static_cast<size_t>(read)];
    preDelayLine[static_cast<size_t>(preDelayWriteIndex)] = mono;
    if (++preDelayWriteIndex == preDelayLength)
        preDelayWriteIndex = 0;

    const float p = inputFilterA.process(delayed);
    // A shapes the top of the band, and subtracting B's output from A's takes away the bottom.
    const float x = p - inputFilterB.process(p);

    float sumLeft = 0.0f;
    float sumRight = 0.0f;
    ReverbLines::process(lines, x, decay * kFeedbackScale, sumLeft, sumRight);
    for (AllpassDiffuser& diffuser : leftDiffusers)
        sumLeft = diffuser.process(sumLeft);
    for (AllpassDiffuser& diffuser : rightDiffusers)
        sumRight = diffuser.process(sumRight);

    if (std::isfinite(sumLeft) && std::isfinite(sumRight))
    {
        wetLeft = sumLeft;
        wetRight = sumRight;
        return;
    }
    // Only reachable by overflow from inputs near the float limit: start again from silence.
    clear();
    wetLeft = 0.0f;
    wetRight = 0.0f;
}

void Reverb::setDecay(float size)
{
    if (!std::isnan(size))
        decay = std::clamp(size, 0.0f, kMaximumDecay);
}

void Reverb::setPreDelay(float amount)
{
    if (!std::isnan(amount))
        preDelay = std::clamp(amount, 0.0f, 1.0f);
}

void Reverb::clear()
{
    std::fill(preDelayLine.begin(), preDelayLine.end(), 0.0f);
    preDelayWriteIndex = 0;
    lines.clear();
    for (AllpassDiffuser& diffuser : leftDiffusers)
        diffuser.clear();
    for (AllpassDiffuser& diffuser : rightDiffusers)
        diffuser.clear();
    inputFilterA.clear();
    inputFilterB.clear();
}

// Each channel's diffusers run in series, so their lengths add, and the longer channel's total is
// taken. ReverbSection sizes its SilenceGate with this value.
int Reverb::memoryLength() const
{
    size_t longestLine = 0;
    for (const auto& line : lines.lines)
        longestLine = std::max(longestLine, line.size());
    size_t leftDiffusion = 0, rightDiffusion = 0;
    for (const auto& diffuser : leftDiffusers)
        leftDiffusion += diffuser.line.size();
    for (const auto& diffuser : rightDiffusers)
        rightDiffusion += diffuser.line.size();
    return static_cast<int>(preDelayLine.size() + longestLine + std::max(leftDiffusion, rightDiffusion));
}
