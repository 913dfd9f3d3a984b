#pragma once
// Sent and posted messages, the loops that deliver them, and timers.
// Posted messages and queued input come first; paint and timer messages are made only
// when nothing else waits.
#include <cstdint>
#include <functional>

#include "platform/win/handles.h"

namespace plat {

Result sendMessage(Window, MessageId, WParam = 0, LParam = 0);
bool postMessage(Window, MessageId, WParam = 0, LParam = 0);
void postQuitMessage(int exitCode);

// Blocks until a message is there; false when it is msg::Quit (exit code in m.w).
bool getMessage(Message& m);
// Never blocks. With remove = false the message stays queued.
bool peekMessage(Message& m, bool remove);
// Turns a key-down into a queued character message where the key has a character.
bool translateMessage(const Message& m);
Result dispatchMessage(const Message& m);

// Drains every waiting message (input, posts, paints, due timers), then returns.
// Returns false if a quit message was seen (it is posted again for the outer loop).
bool pumpPending();
// Runs a nested loop until done() returns true or quit is posted.
void runNestedUntil(const std::function<bool()>& done);

// Waits for input or a wake-up at most timeoutMs (for idle branches that must not spin).
void waitForInput(std::uint32_t timeoutMs);
bool queueEmpty();

// Timers run on the plat::dos clock and fire inside every loop of the layer, also modal ones.
bool setTimer(Window, std::uint16_t timerId, std::uint32_t intervalMs);
bool killTimer(Window, std::uint16_t timerId);

// While a modal loop runs (dialog, message box), programs' idle work must not run.
int modalDepth();

}  // namespace plat
