/*
 * Keeps timer queries in a ring. `Begin` and `End` fill the slot behind the waiting ones, and
 * `TakeAnswered` empties it from `_oldest` on.
 */
#include "platform/render/gpu_timer.h"

#include <epoxy/gl.h>

namespace Qel::Platform {

GpuTimer::GpuTimer() {
    glGenQueries(static_cast<GLsizei>(Depth), _queries.data());
}

GpuTimer::~GpuTimer() {
    glDeleteQueries(static_cast<GLsizei>(Depth), _queries.data());
}

void GpuTimer::Begin() {
    // When a frame is skipped here, `_running` stays false and the matching `End` does nothing.
    if (_running || _waiting == Depth) {
        return;
    }
    // With the oldest at 3 and two waiting, the next slot is 5 % 4 = 1.
    const std::size_t slot = (_oldest + _waiting) % Depth;
    glBeginQuery(GL_TIME_ELAPSED, _queries[slot]);
    _begun[slot] = std::chrono::steady_clock::now();
    _running = true;
}

void GpuTimer::End() {
    if (!_running) {
        return;
    }
    glEndQuery(GL_TIME_ELAPSED);
    _running = false;
    ++_waiting;
}

Maybe<double> GpuTimer::TakeAnswered() {
    constexpr double NanosecondsToMilliseconds = 1e-6;
    Maybe<double> latest;
    // The queries are answered in the order they were ended.
    while (_waiting > 0) {
        const unsigned query = _queries[_oldest];
        GLint answered = GL_FALSE;
        // Reading a result that is not ready would block, so its availability is asked first.
        glGetQueryObjectiv(query, GL_QUERY_RESULT_AVAILABLE, &answered);
        if (answered == GL_FALSE) {
            break;
        }
        GLuint64 nanoseconds = 0;
        glGetQueryObjectui64v(query, GL_QUERY_RESULT, &nanoseconds);
        const std::chrono::duration<double, std::milli> since = std::chrono::steady_clock::now() - _begun[_oldest];
        if (const double milliseconds = static_cast<double>(nanoseconds) * NanosecondsToMilliseconds;
            milliseconds <= since.count()) {
            latest = milliseconds;
        }
        // The slot is freed even when its answer was passed over.
        _oldest = (_oldest + 1) % Depth;
        --_waiting;
    }
    return latest;
}

} // namespace Qel::Platform
