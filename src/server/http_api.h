// The HTTP API (tangleroo-scores(1) documents it; the clients depend on its names):
//   POST /api/runs?name=ABC       a run's recording as the body: 201, 400, 409, 413, 422, 429, 503
//   GET  /api/table?offset&limit  the table, best first
//   GET  /api/runs/ID             one entry;  GET /api/runs/ID/recording  its recording
//   GET  /healthz                 whether the database answers
//   GET  /                        the table as an HTML page
// Nothing removes an entry over HTTP.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "server/server_options.h"

namespace httplib {
class Server;
}

namespace scores {

class ScoreStore;

class HttpApi {
public:
    HttpApi(const ServerOptions& options, ScoreStore& store, CheckSetup checkSetup);
    ~HttpApi();

    // Binds the listening socket: the port bound (the one asked for, or the free one taken
    // for port 0), or -1 with nothing bound.
    int bind();
    // Serves until stop(); false when serving failed.
    bool serve();
    // Ends serve(), also when it is called before serve() has begun.
    void stop();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace scores
