import { once } from "node:events";
import { createServer, type IncomingMessage, type ServerResponse } from "node:http";
import type { AddressInfo, Server } from "node:net";
import { join } from "node:path";
import { text } from "node:stream/consumers";
import { afterAll, beforeAll, beforeEach } from "vitest";
import type { LaunchOptions } from "./app";
import { PROJECT_ROOT } from "./system";

export const LOOPBACK_EXECUTABLE = join(PROJECT_ROOT, "build/orvane_loopback");

interface ServiceRequest {
  /** With its query. The account service is below /account, the update service below /update. */
  url: string;
  form: Record<string, string>;
  /** The header. */
  token?: string;
}

/** What it returns is sent as JSON. If that is nothing, it answers by itself, or stays silent. */
export type Route = (request: ServiceRequest, response: ServerResponse) => unknown;

export async function listen(server: Server) {
  await once(server.listen(0, "127.0.0.1"), "listening");
  return (server.address() as AddressInfo).port;
}

/** The maker's services for the tests of one file. Each test begins with the `usual` routes. */
export function standInServices(usual: Record<string, Route>) {
  let port = 0;
  let routes = usual;
  let requests: ServiceRequest[] = [];

  const routeName = (url: string) => url.match(/(\w+)\/?(\?|$)/)?.[1] ?? "";

  async function serve(message: IncomingMessage, response: ServerResponse) {
    const form = Object.fromEntries(new URLSearchParams(await text(message)));
    const request = { url: message.url!, form, token: message.headers.token as string };
    requests.push(request);
    const route = routes[routeName(request.url)];
    if (!route) return response.writeHead(404).end();
    const answer = await route(request, response);
    if (answer !== undefined) response.end(JSON.stringify(answer));
  }

  const server = createServer(serve);
  beforeAll(async () => void (port = await listen(server)));
  beforeEach(() => {
    routes = usual;
    requests = [];
  });
  afterAll(() => server.close().closeAllConnections());

  return {
    launchOptions: (executable = LOOPBACK_EXECUTABLE): LaunchOptions => ({
      executable,
      env: { KIVO_TEST_SERVICE_PORT: String(port) },
    }),
    /** Routes are named by the last word of their path. */
    route: (name: string, route: Route) => void (routes = { ...routes, [name]: route }),
    requestsTo: (name: string) => requests.filter(({ url }) => routeName(url) === name),
    url: (path: string) => `http://127.0.0.1:${port}${path}`,
  };
}
