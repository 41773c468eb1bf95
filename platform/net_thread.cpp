#include "platform/net_thread.h"

#include <openssl/ssl.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

namespace gomoku {

struct NetThread::Impl {
  boost::asio::io_context context{1};
  boost::asio::executor_work_guard<boost::asio::io_context::executor_type> guard =
      boost::asio::make_work_guard(context);
};

NetThread::NetThread() : impl_(std::make_unique<Impl>()) {
  thread_ = std::thread([context = &impl_->context] {
    // The clients' handlers report through their queues and do not throw; should one still
    // throw, the thread goes on serving the other links rather than end the program.
    for (;;) {
      try {
        context->run();
        return;
      } catch (...) {
      }
    }
  });
}

NetThread::~NetThread() {
  impl_->guard.reset();
  impl_->context.stop();
  thread_.join();
}

std::shared_ptr<NetThread> NetThread::Shared() {
  // OpenSSL first: its exit handler, registered when it starts, then runs after the
  // thread below has been stopped, so the state the thread kept for TLS is freed with it.
  static const bool tlsReady = OPENSSL_init_ssl(0, nullptr) == 1;
  static const std::shared_ptr<NetThread> shared =
      (static_cast<void>(tlsReady), std::make_shared<NetThread>());
  return shared;
}

boost::asio::io_context& NetThread::Context() { return impl_->context; }

}  // namespace gomoku
