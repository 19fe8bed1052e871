import type { MessageKey, Translate } from "../i18n/keys";

export type { MessageKey, Translate };

/**
 * What the user is told, as a key of the dictionaries and the values of its placeholders. The
 * model returns these, and the page puts them into the user's language when it shows them.
 */
export interface Message {
  key: MessageKey;
  values?: Record<string, string | number>;
}

/** An error whose text is a message. */
export class MessageError extends Error {
  constructor(readonly reason: Message) {
    super(reason.key);
  }
}
