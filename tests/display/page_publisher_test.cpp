// The page file: short texts are written before publish returns; long ones in the background,
// where a page for an older text never overwrites the page of a newer one. Each page that reaches
// the file is announced once.

#include "display/page_publisher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/support/temp_dir.h"

namespace codelark::display {
namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string longSource(char fill) {
    return std::string(PagePublisher::kBackgroundBytes + 1, fill);
}

// Pages name their source's first byte and length; the background one takes its time.
std::string page(std::string_view source) {
    return "page " + std::string(source.substr(0, 1)) + " " + std::to_string(source.size());
}

class PagePublisherTest : public ::testing::Test {
protected:
    codelark::testing::TempDir dir;
    std::filesystem::path path = dir / "$ide.Html";
    std::atomic<int> published{0};
    PagePublisher publisher{page, path, [](std::string_view source) {
                                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                                return page(source);
                            }};

    void SetUp() override {
        publisher.setPublishedHandler([this] { ++published; });
    }
};

TEST_F(PagePublisherTest, ShortTextIsWrittenAtOnceLongTextInTheBackground) {
    EXPECT_TRUE(publisher.publish("abc"));
    EXPECT_EQ(readFile(path), "page a 3");
    EXPECT_EQ(published, 1);  // before publish returned
    EXPECT_TRUE(publisher.publish(longSource('L')));
    EXPECT_EQ(readFile(path), "page a 3");  // still being made
    publisher.finishPending();
    EXPECT_EQ(readFile(path), page(longSource('L')));
    EXPECT_EQ(published, 2);
}

TEST_F(PagePublisherTest, TheNewestTextWins) {
    // A short text after a long one: the long one's page comes too late and is dropped.
    publisher.publish(longSource('L'));
    EXPECT_TRUE(publisher.publish("xy"));
    publisher.finishPending();
    EXPECT_EQ(readFile(path), "page x 2");
    EXPECT_EQ(published, 1);  // the short text's page only

    // Two long ones: only the second is written.
    publisher.publish(longSource('A'));
    publisher.publish(longSource('B'));
    publisher.finishPending();
    EXPECT_EQ(readFile(path), page(longSource('B')));
    EXPECT_EQ(published, 2);
}

TEST_F(PagePublisherTest, RemovingTheFileWaitsForThePageBeingMade) {
    publisher.publish(longSource('L'));
    publisher.removeFile();
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace codelark::display
