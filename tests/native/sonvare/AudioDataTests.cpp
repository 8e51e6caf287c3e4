// Tests of decoded-sample buffers: zeroing, padding and the process-wide byte count.
#include "SonvareTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Sonvare::Native::AudioData;

// Both ways of making a buffer give the stated shape and count their bytes; the one for a writer
// that fills every frame still leaves the padding after each channel's frames zero, so code that
// reads a channel in whole 16-frame blocks never sees leftovers.
TEST(AudioData, OverwriteBuffersKeepTheirPaddingZero) {
    struct Case {
        int channels;
        int64_t frames;
    };
    for (const Case c : {Case{1, 0}, Case{1, 1}, Case{2, 17}, Case{3, 32}, Case{2, 1000}}) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.frames << " frames");
        const int64_t before = AudioData::TotalBytes();
        {
            const auto zeroed = AudioData::Create(c.channels, c.frames, 48000);
            const auto written = AudioData::CreateForOverwrite(c.channels, c.frames, 48000);
            EXPECT_EQ(written->Channels(), c.channels);
            EXPECT_EQ(written->Frames(), c.frames);
            EXPECT_GT(AudioData::TotalBytes(), before);
            const int64_t padded = (c.frames + 15) / 16 * 16;
            for (int ch = 0; ch < c.channels; ++ch) {
                for (int64_t i = 0; i < c.frames; ++i)
                    ASSERT_EQ(zeroed->Channel(ch)[i], 0.0f);
                for (int64_t i = c.frames; i < padded; ++i)
                    ASSERT_EQ(written->Channel(ch)[i], 0.0f) << "padding frame " << i;
            }
        }
        EXPECT_EQ(AudioData::TotalBytes(), before);
    }
}

} // namespace
