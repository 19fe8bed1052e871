import { expect, test } from "vitest";
import { avatarInitial, feedbackPageUrl } from "./account";

test.each([
  [" ann ", "A"],
  ["小明", "小"],
  ["🎬 Films", "🎬"],
  ["  ", "K"],
  [null, "K"],
])("the nickname %j gives the initial %s", (nickname, initial) => {
  expect(avatarInitial({ nickname, avatar: null })).toBe(initial);
});

test("only a feedback address that ends in the empty parameter gets the product number", () => {
  expect(feedbackPageUrl("https://f.example/?soft_number=")).toMatch(/=10047$/);
  expect(feedbackPageUrl("https://f.example/?soft_number=&a=")).toMatch(/=&a=$/);
});
