import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("telegram-bot-token", "Telegram Bot Token", `(?<![0-9])\\d{8,10}:AA[A-Za-z0-9_-]{33}${END}`, [":aa"]),
  {
    found: ["SE" + "RVICE_VALUE=123456789:AAURxm4W4mOJDmkEihCejVzraLMrw2j1JGF"],
    notFound: ["SE" + "RVICE_VALUE=123456789:xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
