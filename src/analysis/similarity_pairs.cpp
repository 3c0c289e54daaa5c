#include "analysis/similarity_pairs.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

#include "platform/progress.h"

namespace tav {

namespace {

// Runs row(i, worker) for i = 0 … n − 1, the rows handed out one at a time to the workers; the calling
// thread (worker 0) works too and shows the progress between its rows. False when Esc stopped it.
bool forRows(int n, int threads, Progress* progress, const std::function<void(int, int)>& row) {
    std::atomic<int> next{0}, done{0};
    std::atomic<bool> stop{false};
    // What a row throws (memory that ran out) would end the program on a worker thread: it stops the
    // others and is thrown again on the calling thread once they are joined.
    std::exception_ptr failure;
    std::mutex failureLock;
    auto work = [&](int worker) {
        const bool shows = worker == 0;
        try {
            for (int i = next++; i < n && !stop; i = next++) {
                row(i, worker);
                ++done;
                if (shows && progress) {
                    progress->setPosition(done);
                    if (progress->aborted()) stop = true;
                }
            }
        } catch (...) {
            const std::lock_guard<std::mutex> lock(failureLock);
            if (!failure) failure = std::current_exception();
            stop = true;
        }
    };
    if (progress) progress->startBar(n);
    std::vector<std::thread> pool;
    for (int t = 1; t < std::max(1, threads); ++t) pool.emplace_back(work, t);
    work(0);
    for (std::thread& t : pool) t.join();
    if (progress) progress->endBar();
    if (failure) std::rethrow_exception(failure);
    return !stop;
}

}  // namespace

int workerCount() {
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

std::optional<PackedTriangle> pairTriangle(int n, int threads, Progress* progress,
                                           const std::function<double(int, int)>& cell) {
    PackedTriangle out(n);
    const bool done = forRows(n, threads, progress, [&](int i, int) {
        for (int j = 0; j < i; ++j) out.set(i, j, cell(j, i));
    });
    if (!done) return std::nullopt;
    return out;
}

bool pairRows(int n, int threads, Progress* progress, const std::function<double(int, int)>& cell,
              const std::function<void(int, const double*, int)>& visit) {
    std::vector<std::vector<double>> rows(static_cast<std::size_t>(std::max(1, threads)),
                                          std::vector<double>(static_cast<std::size_t>(std::max(n, 0))));
    return forRows(n, threads, progress, [&](int i, int worker) {
        double* row = rows[static_cast<std::size_t>(worker)].data();
        for (int j = 0; j < i; ++j) row[j] = cell(j, i);
        visit(i, row, worker);
    });
}

std::optional<std::vector<double>> pairRectangle(int objects, int references, int threads, Progress* progress,
                                                 const std::function<double(int, int)>& cell) {
    std::vector<double> out(static_cast<std::size_t>(std::max(objects, 0)) *
                            static_cast<std::size_t>(std::max(references, 0)));
    const bool done = forRows(objects, threads, progress, [&](int i, int) {
        for (int r = 0; r < references; ++r)
            out[static_cast<std::size_t>(i) * static_cast<std::size_t>(references) +
                static_cast<std::size_t>(r)] = cell(i, r);
    });
    if (!done) return std::nullopt;
    return out;
}

}  // namespace tav
