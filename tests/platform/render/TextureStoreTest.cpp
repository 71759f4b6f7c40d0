// Pictures of files may let their pixels go and read them again, read ahead on a worker or not:
// the pixels and the version the backends see never change by it. Damaged files warn once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/Runtime.h"
#include "platform/render/PictureCodec.h"
#include "platform/render/TextureStore.h"

namespace {

class TextureStoreTest : public ::testing::Test {
protected:
    static constexpr int W = 90, H = 70;  // two bands of rows
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("toyclaw-textures-" + std::to_string(::getpid()));
    std::vector<uint8_t> px;
    std::unique_ptr<Runtime> rt;
    std::vector<std::string> warnings;

    void SetUp() override {
        std::filesystem::create_directories(dir);
        warnings.clear();
        px.resize(W * H * 4);
        for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 7 / 5 + (i % 4 == 3 ? 100 : 0));
        TextureStore::SavePng((dir / "pic.png").string(), W, H, px.data());
        WriteOwn("pic.tcpx", PictureCodec::Encode(W, H, px.data(), W * 4));
        RuntimeSettings s;
        s.contentDir = dir.string();
        rt = std::make_unique<Runtime>(s);
        rt->log().AddSink([this](double, LogLevel l, const std::string& t) {
            if (l == LogLevel::Warning) warnings.push_back(t);
        });
    }
    void TearDown() override {
        rt.reset();
        std::filesystem::remove_all(dir);
    }
    void WriteOwn(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    TextureStore& textures() { return rt->Module<TextureStore>(); }
    // The picture's pixels as the backends read them, row by row.
    std::vector<uint8_t> PixelsOf(TextureId id) {
        int pitch = 0;
        const uint8_t* p = textures().Pixels(id, pitch);
        const TextureInfo* info = textures().Info(id);
        if (!p || !info) return {};
        std::vector<uint8_t> out;
        for (int y = 0; y < info->height; ++y) out.insert(out.end(), p + y * pitch, p + y * pitch + info->width * 4);
        return out;
    }
};

TEST_F(TextureStoreTest, AFilesPixelsComeBackTheSameAfterBeingLetGo) {
    struct Case {
        const char* file;
        bool sized, ahead;
    } cases[] = {{"pic.png", true, false}, {"pic.png", false, false}, {"pic.tcpx", true, false},
                 {"pic.tcpx", false, false}, {"pic.tcpx", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.sized ? " sized" : " read now") + (c.ahead ? ", read ahead" : ""));
        SetUp();
        textures().SetReadAhead(c.ahead);
        TextureId id = c.sized ? textures().LoadLater(c.file, W, H) : textures().Load(c.file);
        ASSERT_NE(id, 0u);
        textures().ReadAhead(id);
        EXPECT_EQ(PixelsOf(id), px);
        EXPECT_EQ(textures().pixelBytes(), px.size());
        textures().ForgetPixels(id);
        EXPECT_EQ(textures().pixelBytes(), 0u);
        textures().ReadAhead(id);
        EXPECT_EQ(PixelsOf(id), px);
        EXPECT_EQ(textures().Info(id)->version, 1u) << "read again, the same pixels need no new upload";
        EXPECT_TRUE(warnings.empty());
        TearDown();
    }
}

TEST_F(TextureStoreTest, PixelsMadeInMemoryAreKept) {
    std::vector<uint8_t> other(px.rbegin(), px.rend());
    TextureId made = textures().Create(W, H, other.data());
    textures().ForgetPixels(made);
    EXPECT_EQ(PixelsOf(made), other);
    // A file's picture given new pixels holds the only copy of them.
    TextureId file = textures().LoadLater("pic.tcpx", W, H);
    textures().Update(file, W, H, other.data());
    textures().ForgetPixels(file);
    EXPECT_EQ(PixelsOf(file), other);
    EXPECT_EQ(textures().Info(file)->version, 2u);
}

TEST_F(TextureStoreTest, ADamagedOrMisSizedPictureWarnsOnce) {
    std::vector<uint8_t> bytes = PictureCodec::Encode(W, H, px.data(), W * 4);
    bytes.resize(bytes.size() - 3);
    WriteOwn("cut.tcpx", bytes);
    textures().SetReadAhead(true);
    TextureId cut = textures().LoadLater("cut.tcpx", W, H);
    ASSERT_NE(cut, 0u);
    textures().ReadAhead(cut);
    int pitch = 0;
    EXPECT_EQ(textures().Pixels(cut, pitch), nullptr);
    EXPECT_EQ(textures().Pixels(cut, pitch), nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Cannot read picture: cut.tcpx");
    EXPECT_EQ(textures().Load("cut.tcpx"), cut) << "known by its path";
    EXPECT_EQ(textures().Load("none.tcpx"), 0u);
    EXPECT_EQ(warnings.back(), "No such picture: none.tcpx");

    // The atlas said another size: the picture's own wins, and backends upload it anew.
    TextureId wrong = textures().LoadLater("pic.tcpx", W + 2, H);
    EXPECT_EQ(PixelsOf(wrong), px);
    EXPECT_EQ(textures().Info(wrong)->width, W);
    EXPECT_EQ(textures().Info(wrong)->version, 2u);
    EXPECT_EQ(warnings.back(), "Picture pic.tcpx is not the size its atlas says");
}

}  // namespace
