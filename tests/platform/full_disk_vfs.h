// A disk that fills up, for store tests: an SQLite VFS over the default one whose files may
// not grow past their size once the room is used up. Writes inside a file's present size still
// work, as on a real full disk.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <cstring>

namespace nl::testing {

class FullDisk {
public:
    // Registers itself as the default VFS; the old default comes back when it goes.
    FullDisk() {
        base_ = sqlite3_vfs_find(nullptr);
        vfs_ = *base_;
        vfs_.zName = "nl_full_disk";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &FullDisk::open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FullDisk() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(base_, 1);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // Bytes the files may still grow by in all; negative: no limit.
    void set_room(std::int64_t bytes) { room_ = bytes; }
    int refused() const { return refused_; }

private:
    struct File {
        sqlite3_file base;  // must come first: SQLite sees this struct as its file
        FullDisk* disk;
        sqlite3_file* real;  // the default VFS's file, right after this struct
    };

    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
        FullDisk* d = reinterpret_cast<File*>(f)->disk;
        sqlite3_int64 size = 0;
        real(f)->pMethods->xFileSize(real(f), &size);
        const sqlite3_int64 growth = offset + amount - size;
        if (growth > 0 && d->room_ >= 0) {
            if (growth > d->room_) {
                ++d->refused_;
                return SQLITE_FULL;
            }
            d->room_ -= growth;
        }
        return real(f)->pMethods->xWrite(real(f), data, amount, offset);
    }

    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags,
                    int* out_flags) {
        auto* self = static_cast<FullDisk*>(vfs->pAppData);
        auto* file = reinterpret_cast<File*>(f);
        std::memset(file, 0, sizeof(File));
        file->disk = self;
        file->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + sizeof(File));
        const int rc = self->base_->xOpen(self->base_, name, file->real, flags, out_flags);
        if (rc != SQLITE_OK || !file->real->pMethods) return rc;
        // One method table per FullDisk, copied from the real file's, with our write.
        self->methods_ = *file->real->pMethods;
        self->methods_.xWrite = &FullDisk::write;
        self->methods_.xClose = [](sqlite3_file* g) { return real(g)->pMethods->xClose(real(g)); };
        self->methods_.xRead = [](sqlite3_file* g, void* p, int n, sqlite3_int64 o) {
            return real(g)->pMethods->xRead(real(g), p, n, o);
        };
        self->methods_.xTruncate = [](sqlite3_file* g, sqlite3_int64 n) {
            return real(g)->pMethods->xTruncate(real(g), n);
        };
        self->methods_.xSync = [](sqlite3_file* g, int fl) {
            return real(g)->pMethods->xSync(real(g), fl);
        };
        self->methods_.xFileSize = [](sqlite3_file* g, sqlite3_int64* n) {
            return real(g)->pMethods->xFileSize(real(g), n);
        };
        self->methods_.xLock = [](sqlite3_file* g, int l) {
            return real(g)->pMethods->xLock(real(g), l);
        };
        self->methods_.xUnlock = [](sqlite3_file* g, int l) {
            return real(g)->pMethods->xUnlock(real(g), l);
        };
        self->methods_.xCheckReservedLock = [](sqlite3_file* g, int* r) {
            return real(g)->pMethods->xCheckReservedLock(real(g), r);
        };
        self->methods_.xFileControl = [](sqlite3_file* g, int op, void* a) {
            return real(g)->pMethods->xFileControl(real(g), op, a);
        };
        self->methods_.xSectorSize = [](sqlite3_file* g) {
            return real(g)->pMethods->xSectorSize(real(g));
        };
        self->methods_.xDeviceCharacteristics = [](sqlite3_file* g) {
            return real(g)->pMethods->xDeviceCharacteristics(real(g));
        };
        self->methods_.xShmMap = [](sqlite3_file* g, int i, int sz, int ext, void volatile** p) {
            return real(g)->pMethods->xShmMap(real(g), i, sz, ext, p);
        };
        self->methods_.xShmLock = [](sqlite3_file* g, int o, int n, int fl) {
            return real(g)->pMethods->xShmLock(real(g), o, n, fl);
        };
        self->methods_.xShmBarrier = [](sqlite3_file* g) {
            real(g)->pMethods->xShmBarrier(real(g));
        };
        self->methods_.xShmUnmap = [](sqlite3_file* g, int del) {
            return real(g)->pMethods->xShmUnmap(real(g), del);
        };
        self->methods_.xFetch = [](sqlite3_file* g, sqlite3_int64 o, int n, void** p) {
            return real(g)->pMethods->xFetch(real(g), o, n, p);
        };
        self->methods_.xUnfetch = [](sqlite3_file* g, sqlite3_int64 o, void* p) {
            return real(g)->pMethods->xUnfetch(real(g), o, p);
        };
        f->pMethods = &self->methods_;
        return SQLITE_OK;
    }

    sqlite3_vfs* base_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
    std::int64_t room_ = -1;
    int refused_ = 0;
};

}  // namespace nl::testing
