// The sound manager: keyed sounds are not restarted and go one clip length after they
// started, one-shots overlap, stop keeps the entry, releases on a caller's object take only
// the source, "Audio Root" comes back after a scene change, clips from archives.
#include "framework/MgrAudio.h"
#include "framework/MgrBundle.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

using fwtest::FrameworkTest;

TEST_F(FrameworkTest, KeyedSoundIsNotRestartedWhilePlaying) {
    Start();
    AddClip("coin", 1.0f);
    MgrAudio* audio = App::Audio();
    AudioSource* first = audio->PlaySound("coin", false, 0.5f, 1.5f);
    ASSERT_NE(first, nullptr);
    Frames(12);
    float t = first->time();
    EXPECT_GT(t, 0.f);
    AudioSource* second = audio->PlaySound("coin", true, 1.0f, 1.0f);
    EXPECT_EQ(second, first);
    EXPECT_GE(first->time(), t);  // not back at the start
    EXPECT_FALSE(first->loop);    // nor reconfigured
    EXPECT_FLOAT_EQ(first->volume, 0.5f);
    EXPECT_EQ(CountNamed("Audio:coin"), 1);
    EXPECT_EQ(first->transform().parent(), MgrAudio::AudioRoot());
}

TEST_F(FrameworkTest, NonLoopingKeyedSoundIsGoneOneClipLengthLater) {
    Start();
    AddClip("pop", 0.5f);
    MgrAudio* audio = App::Audio();
    audio->PlaySound("pop", 1);
    Frames(27);  // 0.45 s
    EXPECT_EQ(CountNamed("Audio:pop"), 1);
    EXPECT_TRUE(audio->IsSoundPlaying("pop"));
    Frames(6);  // the release runs on the frame after the clip's length
    EXPECT_EQ(CountNamed("Audio:pop"), 0);
    EXPECT_EQ(audio->SceneSource("pop"), nullptr);
    EXPECT_FALSE(audio->IsSoundPlaying("pop"));
}

// A released entry's room is filled again by the next keyed sound: the new name finds its own
// source, the old one finds nothing, and the new entry is released in its turn.
TEST_F(FrameworkTest, AKeyedSoundAfterAReleaseIsFoundByItsOwnName) {
    Start();
    AddClip("pop", 0.5f);
    AddClip("a_longer_sound_name", 0.5f);
    MgrAudio* audio = App::Audio();
    AudioSource* pop = audio->PlaySound("pop", false, 1, 1);
    ASSERT_NE(pop, nullptr);
    Frames(33);
    ASSERT_EQ(audio->SceneSource("pop"), nullptr);
    AudioSource* other = audio->PlaySound("a_longer_sound_name", false, 1, 1);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(audio->SceneSource("a_longer_sound_name"), other);
    EXPECT_EQ(audio->SceneSource("pop"), nullptr);
    EXPECT_EQ(audio->PlaySound("a_longer_sound_name", false, 1, 1), other);  // not a second one
    EXPECT_EQ(CountNamed("Audio:a_longer_sound_name"), 1);
    Frames(33);
    EXPECT_EQ(audio->SceneSource("a_longer_sound_name"), nullptr);
    EXPECT_EQ(CountNamed("Audio:a_longer_sound_name"), 0);
}

TEST_F(FrameworkTest, OneShotsOverlapOnTwoObjects) {
    Start();
    AddClip("ding", 0.5f);
    AudioSource* a = App::Audio()->PlayOneShot("ding");
    AudioSource* b = App::Audio()->PlayOneShot("ding");
    ASSERT_TRUE(a && b);
    EXPECT_NE(&a->gameObject(), &b->gameObject());
    Frames(1);
    EXPECT_TRUE(a->isPlaying() && b->isPlaying());
    EXPECT_EQ(CountNamed("Audio:ding"), 2);
    Frames(32);
    EXPECT_EQ(CountNamed("Audio:ding"), 0);
}

TEST_F(FrameworkTest, StopSoundKeepsTheEntryForTheNextPlay) {
    Start();
    AddClip("bgm", 2.0f);
    MgrAudio* audio = App::Audio();
    AudioSource* s = audio->PlaySound("bgm", true, 1, 1);
    Frames(3);
    audio->StopSound("bgm");
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(audio->SceneSource("bgm"), s);
    EXPECT_EQ(audio->PlaySound("bgm", true, 1, 1), s);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(audio->PauseSound("bgm"), s);
    EXPECT_TRUE(s->isPaused());
}

TEST_F(FrameworkTest, ReleaseOnACallersObjectRemovesOnlyTheSource) {
    Runtime& r = Start();
    AddClip("squeak", 0.2f);
    Ref<GameObject> toy(r.world().CreateObject("Toy"));
    AudioSource* s = App::Audio()->PlaySoundOn(toy.get(), "squeak", true, 1, 1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->gameObject().name(), "Toy");
    App::Audio()->ReleaseSound("squeak", 0, false);
    Frames(2);
    ASSERT_TRUE(toy);
    EXPECT_EQ(toy->GetComponent<AudioSource>(), nullptr);
    EXPECT_EQ(App::Audio()->SceneSource("squeak"), nullptr);
}

TEST_F(FrameworkTest, MissingClipWarnsAndPlaysNothing) {
    Start();
    EXPECT_EQ(App::Audio()->PlaySound("nope", 1), nullptr);
    EXPECT_EQ(App::Audio()->PlayOneShot("nope"), nullptr);
    EXPECT_TRUE(Logged("warning There is no this audio clip : nope"));
    EXPECT_EQ(CountNamed("Audio:nope"), 0);
}

TEST_F(FrameworkTest, SceneChangeBringsANewAudioRootAndPersistentSoundsPlayOn) {
    Runtime& r = Start();
    AddClip("tap", 1.0f);
    AddClip("music", 1.0f);
    MgrAudio* audio = App::Audio();
    audio->PlaySound("tap", true, 1, 1);
    AudioSource* music = audio->PlayPersistent("music", true);
    Ref<Transform> oldRoot(MgrAudio::AudioRoot());
    r.LoadScene("B");
    EXPECT_FALSE(oldRoot);
    Frames(2);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(audio->PersistentSource("music"), music);
    audio->PlaySound("tap", false, 1, 1);
    ASSERT_NE(r.world().Find("Audio Root"), nullptr);
    EXPECT_EQ(CountNamed("Audio Root"), 1);
    EXPECT_EQ(audio->SceneSource("tap")->transform().parent(), &r.world().Find("Audio Root")->transform());
    // Ended by a persistent release.
    audio->ReleaseSound("music", 0.1f, true);
    Frames(10);
    EXPECT_EQ(audio->PersistentSource("music"), nullptr);
    EXPECT_EQ(CountNamed("Audio:music"), 0);
}

TEST_F(FrameworkTest, ArchivedClipsComeFromTheEscapedArchiveName) {
    WriteClipArchive("cat meow", 0.25f);
    Start();
    MgrAudio* audio = App::Audio();
    AudioSource* got = nullptr;
    audio->PlayArchived("cat meow", [&](AudioSource* s) { got = s; }, false, 0.7f);
    Frames(2);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->gameObject().name(), "Audio:cat meow");
    EXPECT_TRUE(App::Bundle()->HasArchive("cat20meow"));
    EXPECT_TRUE(audio->IsSoundPlaying("cat meow"));
    EXPECT_FLOAT_EQ(got->volume, 0.7f);
    Frames(20);  // past its length: the object goes and the entry with it
    EXPECT_EQ(CountNamed("Audio:cat meow"), 0);
    EXPECT_EQ(audio->ArchivedSource("cat meow"), nullptr);

    int calls = 0;
    audio->PlayArchivedOneShot("no such clip", [&](AudioSource*) { ++calls; });
    Frames(3);
    EXPECT_EQ(calls, 0);
}

}  // namespace
