// The avatar service is a setting: an empty address asks nothing of anyone.
import { cleanup, fireEvent, render } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { useSettingsStore } from "../../settings/settingsStore";
import { Avatar } from "./Avatar";

afterEach(() => {
  cleanup();
  useSettingsStore.setState({ avatarServiceUrl: "https://www.gravatar.com/" });
});

describe("the avatar service setting", () => {
  it("asks the configured address for the picture, and the default one unless changed", () => {
    const first = render(<Avatar name="Ann Lee" email="ann@example.com" />);
    expect(first.container.querySelector("img")?.getAttribute("src")).toMatch(/^https:\/\/www\.gravatar\.com\/avatar\/[0-9a-f]{32}\?/);
    cleanup();
    useSettingsStore.setState({ avatarServiceUrl: "https://pictures.example.org" });
    const changed = render(<Avatar name="Ann Lee" email="ann@example.com" />);
    expect(changed.container.querySelector("img")?.getAttribute("src")).toMatch(/^https:\/\/pictures\.example\.org\/avatar\/[0-9a-f]{32}\?/);
  });

  it.each(["", "   "])("shows initials only and makes no request when the address is %j", (address) => {
    useSettingsStore.setState({ avatarServiceUrl: address });
    const view = render(<Avatar name="Ann Lee" email="ann@example.com" />);
    expect(view.container.querySelector("img")).toBeNull();
    expect(view.container.textContent).toBe("AL");
  });

  it("remembers a failed picture for its service only: going back to another address asks that one", () => {
    useSettingsStore.setState({ avatarServiceUrl: "https://blocked.example.org/" });
    const blocked = render(<Avatar name="Bo Ek" email="bo@example.com" />);
    fireEvent.error(blocked.container.querySelector("img")!);
    expect(blocked.container.querySelector("img")).toBeNull();
    expect(blocked.container.textContent).toBe("BE");
    cleanup();
    expect(render(<Avatar name="Bo Ek" email="bo@example.com" />).container.querySelector("img")).toBeNull();
    cleanup();
    useSettingsStore.setState({ avatarServiceUrl: "https://www.gravatar.com/" });
    const back = render(<Avatar name="Bo Ek" email="bo@example.com" />);
    expect(back.container.querySelector("img")?.getAttribute("src")).toMatch(/^https:\/\/www\.gravatar\.com\/avatar\//);
  });
});
