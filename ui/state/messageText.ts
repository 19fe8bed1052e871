import { errorToText } from "../model/errors";
import { type Message, MessageError, type Translate } from "../model/message";

export const messageText = ({ key, values }: Message, t: Translate) => t(key, values);

/** An error's text for the user: in their language when it carries a message. */
export const errorText = (error: unknown, t: Translate) =>
  error instanceof MessageError ? messageText(error.reason, t) : errorToText(error);
