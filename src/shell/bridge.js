// Runs before any script of the page, inside a function that also holds Qt's channel client and
// `settings` (see page_script.cpp).
/* global QWebChannel, QWebChannelMessageTypes, qt, settings, window, document, FontFace */

const pendingCalls = new Map();
const listeners = new Set();

// A reload or a crash brings a new page into the same web view, where answers to the page before
// it may still arrive; each page therefore names itself in every call.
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

// Qt's channel numbers its own requests from 0 on every page, so an answer to the page before
// would settle, or find no, request of this one. Here each request carries the page's id too, and
// nothing but the answers to this page's requests comes in until the core knows this page.
let isAttached = false;

function ownTransport(transport) {
  const prefix = `${pageId}:`;
  const own = {
    send(text) {
      const message = JSON.parse(text);
      if ("id" in message) message.id = prefix + message.id;
      transport.send(JSON.stringify(message));
    },
  };
  transport.onmessage = ({ data }) => {
    const message = typeof data === "string" ? JSON.parse(data) : data;
    if (message.type === QWebChannelMessageTypes.response) {
      if (typeof message.id !== "string" || !message.id.startsWith(prefix)) return;
      message.id = Number(message.id.slice(prefix.length));
    } else if (!isAttached) {
      return;
    }
    own.onmessage({ data: message });
  };
  return own;
}

let closeGuard = null;

async function answerCloseRequest(bridge) {
  // Nothing when the window has had its answer meanwhile, from the user or from an earlier request.
  const how = await bridge.hearClose(pageId);
  if (!how) return;
  let mayClose = true;
  try {
    mayClose = await closeGuard(how === "save");
  } catch (error) {
    // A window that cannot ask must still close.
    window.reportError(error);
  }
  bridge.answerClose(pageId, mayClose ? "close" : "keep");
}

async function attach(bridge) {
  bridge.fulfilled.connect((id, resultJson) => takeCall(id)?.resolve(JSON.parse(resultJson)));
  bridge.rejected.connect((id, errorText) => takeCall(id)?.reject(errorText));
  bridge.emitted.connect(deliverEvent);
  bridge.closeRequested.connect(() => answerCloseRequest(bridge));
  // Whatever comes after this answer is meant for this page.
  await bridge.attach(pageId);
  isAttached = true;
  window.addEventListener("pagehide", () => bridge.detach(pageId));
  return bridge;
}

const connected = new Promise((resolve) => {
  new QWebChannel(ownTransport(qt.webChannelTransport), ({ objects }) =>
    resolve(attach(objects.bridge)),
  );
});

function call(method, name, args = {}) {
  return new Promise((resolve, reject) => {
    const id = String(++callCount);
    const argsJson = JSON.stringify(args);
    pendingCalls.set(id, { resolve, reject });
    connected.then((bridge) => bridge[method](pageId, id, String(name), argsJson));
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
  async guardClose(guard) {
    closeGuard = guard;
    (await connected).guardClose(pageId);
  },
  async setUnsavedChanges(question) {
    (await connected).setUnsavedChanges(pageId, JSON.stringify(question));
  },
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

// The default font and the subtitles draw with the very faces that the export uses.
for (const { family, weight, postscriptName, file } of settings.fontFaces) {
  const source = `local("${postscriptName}"), url("${kivo.assetUrl(file)}")`;
  const face = new FontFace(family, source, { weight });
  document.fonts.add(face);
  face.load();
}
