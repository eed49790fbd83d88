// The system's lock on a store's record file: while one process has the store open for writing,
// no other process opens it for writing, whatever happened to the lock file beside it; readers
// are never kept out; the lock goes with the process, however it ends.
#include "library/store_file_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "library/record_store.h"
#include "tests/support/temp_dir.h"

namespace codelark {
namespace {

std::vector<FieldSpec> fields() {
    return {{"name", FieldType::Text, 40}, {"code", FieldType::Memo, 0}};
}

/// Another process that opens the store for writing and keeps it open until it is killed.
class HoldingProcess final {
public:
    explicit HoldingProcess(const std::filesystem::path& edb) {
        int ready[2];
        if (::pipe(ready) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            RecordStore store;
            const char answer = store.openStore(edb) ? 'y' : 'n';
            [[maybe_unused]] const auto n = ::write(ready[1], &answer, 1);
            for (;;) {
                ::pause();
            }
        }
        ::close(ready[1]);
        char answer = 0;
        opened_ = ::read(ready[0], &answer, 1) == 1 && answer == 'y';
        ::close(ready[0]);
    }
    ~HoldingProcess() { kill(); }
    HoldingProcess(const HoldingProcess&) = delete;
    HoldingProcess& operator=(const HoldingProcess&) = delete;

    bool opened() const { return opened_; }
    void kill() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
    bool opened_ = false;
};

TEST(StoreFileLock, ASecondProcessNeverOpensTheStoreForWriting) {
    testing::TempDir dir;
    const auto edb = dir / "Codelark.edb";
    {
        RecordStore store;
        ASSERT_TRUE(store.createStore(edb, fields()));
        ASSERT_TRUE(store.openStore(edb));
        store.addRecord({"kept", "code"});
    }
    // No lock file plays any part: only the store's own files are there.
    HoldingProcess holder(edb);
    ASSERT_TRUE(holder.opened());
    EXPECT_TRUE(storeFileInUse(edb));

    RecordStore second;
    EXPECT_FALSE(second.openStore(edb));
    EXPECT_EQ(second.lastOpenError(), StoreOpenError::InUse);
    EXPECT_FALSE(second.isOpen());
    // Reading is no danger to the writer, and stays possible.
    ASSERT_TRUE(second.openStore(edb, true));
    EXPECT_EQ(second.recordCount(), 1);
    second.closeStore();

    // A killed holder leaves no lock behind.
    holder.kill();
    EXPECT_FALSE(storeFileInUse(edb));
    ASSERT_TRUE(second.openStore(edb));
    EXPECT_TRUE(storeFileInUse(edb));  // now this process holds it
    second.addRecord({"after", ""});
    second.closeStore();
    EXPECT_FALSE(storeFileInUse(edb));
}

TEST(StoreFileLock, TwoWritersInOneProcessAreRefusedToo) {
    testing::TempDir dir;
    const auto edb = dir / "Codelark.edb";
    RecordStore first;
    ASSERT_TRUE(first.createStore(edb, fields()));
    ASSERT_TRUE(first.openStore(edb));
    RecordStore second;
    EXPECT_FALSE(second.openStore(edb));
    EXPECT_EQ(second.lastOpenError(), StoreOpenError::InUse);
    // The refused open took nothing from the first: its commits still go through.
    EXPECT_EQ(first.addRecord({"x", "y"}), 1);
    first.closeStore();
    EXPECT_TRUE(second.openStore(edb));
}

TEST(StoreFileLock, AMissingFileIsNoLock) {
    testing::TempDir dir;
    StoreFileLock lock;
    EXPECT_EQ(lock.acquire(dir / "none.edb"), StoreFileLock::Result::Failed);
    EXPECT_FALSE(lock.held());
    EXPECT_FALSE(storeFileInUse(dir / "none.edb"));
}

}  // namespace
}  // namespace codelark
