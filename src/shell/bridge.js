// Runs before any script of the page, inside a function that also holds Qt's channel client and
// `settings` (see page_script.cpp).
/* global QWebChannel, qt, settings, window, document, FontFace */

const pendingCalls = new Map();
const listeners = new Set();

// The answer to a call from before a reload must not settle one of this page's.
const pageId = Math.random().toString(36).slice(2);
let callCount = 0;

function takeCall(id) {
  const pending = pendingCalls.get(id);
  pendingCalls.delete(id);
  return pending;
}

function deliverEvent(event, payloadJson) {
  for (const listener of [...listeners]) {
    if (listener.event !== event) continue;
    try {
      listener.handler({ payload: JSON.parse(payloadJson) });
    } catch (error) {
      window.reportError(error);
    }
  }
}

const connected = new Promise((resolve) => {
  new QWebChannel(qt.webChannelTransport, ({ objects: { bridge } }) => {
    bridge.fulfilled.connect((id, resultJson) => takeCall(id)?.resolve(JSON.parse(resultJson)));
    bridge.rejected.connect((id, errorText) => takeCall(id)?.reject(errorText));
    bridge.emitted.connect(deliverEvent);
    resolve(bridge);
  });
});

function call(method, name, args = {}) {
  return new Promise((resolve, reject) => {
    const id = `${pageId}-${++callCount}`;
    const argsJson = JSON.stringify(args);
    pendingCalls.set(id, { resolve, reject });
    connected.then((bridge) => bridge[method](id, String(name), argsJson));
  });
}

const kivo = {
  invoke: (name, args) => call("invoke", name, args),
  async listen(event, handler) {
    const listener = { event, handler };
    listeners.add(listener);
    await connected;
    return () => void listeners.delete(listener);
  },
  openDialog: (options) => call("request", "open", options),
  saveDialog: (options) => call("request", "save", options),
  openUrl: async (url) => void (await call("request", "open-url", url)),
  assetUrl: (path) => settings.assetRoot + encodeURIComponent(path),
};
window.kivo = kivo;

window.alert = (message = "") => void call("request", "message", String(message));
window.confirm = (message = "") => call("request", "confirm", String(message));

// The web view has the interface but no picker behind it: every pick would count as cancelled.
delete window.EyeDropper;

// A link that asks for another window goes to the system's browser.
window.addEventListener("click", (event) => {
  if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
  const link = event.target.closest?.("a[href]");
  if (!link || !(link.target === "_blank" || event.ctrlKey || event.shiftKey)) return;
  if (!settings.openableUrlPrefixes.some((prefix) => link.href.startsWith(prefix))) return;
  event.preventDefault();
  kivo.openUrl(link.href);
});

// The page still sees Ctrl+wheel, but the web view does not zoom on it.
window.addEventListener("wheel", (event) => event.ctrlKey && event.preventDefault(), {
  capture: true,
  passive: false,
});

// The default font's family draws with the very faces that the export uses.
for (const { family, weight, postscriptName, file } of settings.fontFaces) {
  const source = `local("${postscriptName}"), url("${kivo.assetUrl(file)}")`;
  const face = new FontFace(family, source, { weight });
  document.fonts.add(face);
  face.load();
}
