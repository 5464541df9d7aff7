#pragma once
// Counts how often a file is opened while the counter watches it (inotify): a reader that parses its file once
// opens it once. Closes are watched too, so the kernel never merges two opens in a row into one event. The
// file must exist; a file replaced by a rename is no longer the one watched.
#include <QFile>
#include <QString>

#include <sys/inotify.h>
#include <unistd.h>

class OpenCounter {
public:
    explicit OpenCounter(const QString& file)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          watch_(fd_ < 0 ? -1
                         : inotify_add_watch(fd_, QFile::encodeName(file).constData(),
                                             IN_OPEN | IN_CLOSE_NOWRITE | IN_CLOSE_WRITE))
    {
    }
    ~OpenCounter()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    OpenCounter(const OpenCounter&) = delete;
    OpenCounter& operator=(const OpenCounter&) = delete;

    bool watching() const { return watch_ >= 0; }

    // The opens since the last call.
    int opens()
    {
        int n = 0;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t got = read(fd_, buffer, sizeof buffer);
            if (got <= 0)
                return n;
            for (const char* p = buffer; p < buffer + got;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                n += (e->mask & IN_OPEN) != 0;
                p += sizeof(inotify_event) + e->len;
            }
        }
    }

private:
    int fd_;
    int watch_;
};
