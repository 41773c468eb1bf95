// The network thread: one Boost.Asio io_context run by one thread, kept alive
// by a work guard, on which the WebSocket clients do all their I/O. The
// clients share one (NetThread::Shared()), so the program has one network
// thread however many links it holds; that thread only reads, writes and
// queues, and never calls the program's code.
//
// Operations: Shared (the program's network thread), Context (its io_context).
// Destroying the last holder stops the context and joins the thread; the
// clients hold it, so it is never destroyed from its own thread.
#pragma once

#include <memory>
#include <thread>

namespace boost::asio {
class io_context;
}  // namespace boost::asio

namespace gomoku {

class NetThread {
 public:
  NetThread();
  ~NetThread();
  NetThread(const NetThread&) = delete;
  NetThread& operator=(const NetThread&) = delete;

  // The program's network thread, started on first use; it lives while the
  // program or any client holds it.
  static std::shared_ptr<NetThread> Shared();

  boost::asio::io_context& Context();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::thread thread_;
};

}  // namespace gomoku
