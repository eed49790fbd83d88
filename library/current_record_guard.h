#pragma once
// Keeps the store's current record across work that moves it behind the caller's back.

#include "library/record_store.h"

namespace codelark {

class CurrentRecordGuard final {
public:
    explicit CurrentRecordGuard(RecordStore& store)
        : store_(store), saved_(store.currentRecordNumber()) {}
    ~CurrentRecordGuard() { store_.goTo(saved_); }
    CurrentRecordGuard(const CurrentRecordGuard&) = delete;
    CurrentRecordGuard& operator=(const CurrentRecordGuard&) = delete;

private:
    RecordStore& store_;
    int saved_;
};

}  // namespace codelark
