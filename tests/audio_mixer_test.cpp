// The sound mixer: the arithmetic over sample buffers, and which voices a play starts, restarts
// and drops.

#include "game_fixture.h"
#include "platform/mixer.h"

#include <cmath>
#include <vector>

namespace tapfall::testing {
namespace {

using Samples = std::vector<float>;

Voice playing(const Samples& samples, float volume = 1) {
    Voice v;
    v.samples = samples;
    v.volume = volume;
    return v;
}

TEST(MixVoices, SumsScaledVoicesClipsAndOverwritesTheBuffer) {
    const Samples loud{0.8f, -0.8f, 0.5f, 0.25f}, quiet{0.5f, -0.5f, -0.5f, 0.5f};
    std::vector<Voice> voices{playing(loud), playing(quiet, 0.5f)};
    Samples out(4, 7.0f); // what was left in the buffer must not leak through
    mixVoices(voices, out);
    EXPECT_EQ(out, (Samples{1.0f, -1.0f, 0.25f, 0.5f}));
}

TEST(MixVoices, AVoiceGoesOnAcrossBuffersAndGoesWhenItEnds) {
    const Samples longer{0.125f, 0.25f, 0.375f, 0.5f, 0.625f}, shorter{0.25f};
    std::vector<Voice> voices{playing(longer), playing(shorter)};
    Samples out(3);
    mixVoices(voices, out);
    EXPECT_EQ(out, (Samples{0.375f, 0.25f, 0.375f}));
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].position, 3u);

    mixVoices(voices, out); // the rest, then silence
    EXPECT_EQ(out, (Samples{0.5f, 0.625f, 0.0f}));
    EXPECT_TRUE(voices.empty());
}

class Voices : public GameTest {
protected:
    void SetUp() override { start(); }
    const SoundPlayer& player(const std::string& name) {
        return game->createObject(name).addComponent<SoundPlayer>();
    }
    static Voice voice(const Samples& samples, const SoundPlayer& by, bool oneShot = false,
                       float volume = 1) {
        return {samples, 0, volume, oneShot, &by};
    }
    // The first sample of each voice, oldest first: the fixtures' clips differ there.
    static Samples heads(const VoiceList& list) {
        Samples out;
        for (const Voice& v : list.voices())
            out.push_back(v.samples[0]);
        return out;
    }

    const Samples a{0.1f, 0}, b{0.2f, 0}, c{0.3f, 0}, d{0.4f, 0};
};

TEST_F(Voices, APlayRestartsOnlyItsPlayersOwnVoice) {
    const SoundPlayer &left = player("Left"), &right = player("Right");
    VoiceList list;
    list.start(voice(a, left));
    Samples out(1);
    list.mix(out);
    list.start(voice(b, left, true));
    list.start(voice(c, right));
    list.start(voice(d, left)); // stops `a`, not the one-shot nor the other player's voice
    EXPECT_EQ(heads(list), (Samples{0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(list.voices().back().position, 0u);

    list.start(voice(a, left, true)); // one-shots never cut anything
    EXPECT_EQ(heads(list), (Samples{0.2f, 0.3f, 0.4f, 0.1f}));
}

TEST_F(Voices, ADestroyedPlayersVoiceIsNotTakenForALaterPlayers) {
    SceneObject& gone = game->createObject("Gone");
    VoiceList list;
    list.start(voice(a, gone.addComponent<SoundPlayer>()));
    game->destroy(gone);
    frame();
    // A new player may take the old one's slot, or even its address.
    for (int i = 0; i < 4; ++i)
        list.start(voice(b, player("Next" + std::to_string(i))));
    EXPECT_EQ(heads(list), (Samples{0.1f, 0.2f, 0.2f, 0.2f, 0.2f}));
}

TEST_F(Voices, OverTheCapTheOldestOneShotGoesElseTheOldestVoice) {
    const SoundPlayer &p = player("P"), &q = player("Q"), &r = player("R");
    VoiceList list(3);
    list.start(voice(a, p));
    list.start(voice(b, p, true));
    list.start(voice(c, q, true));
    list.start(voice(d, q)); // drops `b`, though `a` is older
    EXPECT_EQ(heads(list), (Samples{0.1f, 0.3f, 0.4f}));
    list.start(voice(b, r));           // drops `c`, the last one-shot
    list.start(voice(c, player("S"))); // none left: drops `a`, the oldest
    EXPECT_EQ(heads(list), (Samples{0.4f, 0.2f, 0.3f}));
}

TEST_F(Voices, VolumeIsKeptWithinSilenceAndFull) {
    const SoundPlayer& p = player("P");
    const struct {
        float asked, kept;
    } cases[] = {{0.5f, 0.5f}, {2.0f, 1.0f}, {-1.0f, 0.0f}, {std::nanf(""), 0.0f}};
    VoiceList list;
    for (const auto& x : cases) {
        list.start(voice(a, p, false, x.asked));
        EXPECT_EQ(list.voices().back().volume, x.kept) << "asked for " << x.asked;
    }
}

} // namespace
} // namespace tapfall::testing
