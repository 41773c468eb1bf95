// WsSession: the WebSocket connection of one client over TCP, plain or TLS.
// It reads the upgrade request (bounded, with a deadline), routes it by its
// path (a path of no service is answered 404 without an upgrade), accepts
// the upgrade, then reads whole messages up to the size limit, counts them
// against the per-second limit, and writes one queued text at a time, all on
// its own strand.
//
//   StartPlainSession(socket, handler, limits, id, ticket)
//   StartTlsSession(socket, tlsContext, handler, limits, id, ticket)
// The ticket is released when the session ends (the per-address count).
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <memory>

#include "server/link.h"

namespace gomoku::server {

void StartPlainSession(boost::asio::ip::tcp::socket socket, LinkHandler& handler,
                       const LinkLimits& limits, uint64_t id, std::shared_ptr<void> ticket);
void StartTlsSession(boost::asio::ip::tcp::socket socket, boost::asio::ssl::context& tls,
                     LinkHandler& handler, const LinkLimits& limits, uint64_t id,
                     std::shared_ptr<void> ticket);

}  // namespace gomoku::server
