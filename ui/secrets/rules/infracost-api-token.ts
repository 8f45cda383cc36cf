import { secretKind } from "../secretKind";
import { END, shape } from "../vendorShape";

export default secretKind(
  shape("infracost-api-token", "Infracost API Token", `(?<![\\w.-])ico-[a-zA-Z0-9]{32}${END}`, ["ico-"]),
  {
    found: ["SE" + "RVICE_VALUE=ico-URxm4W4mOJDmkEihCejVzraLMrw2j1JG"],
    notFound: ["SE" + "RVICE_VALUE=ico-xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "http://assets.example.com/media/video_box.ico-7a388b69018576d24b59331fd60aab0c.png"],
  },
);
