import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("1password-service-account-token", "1Password Service Account Token", `ops_eyJ[A-Za-z0-9+/]{250,}={0,3}`, ["ops_eyj"]),
  {
    found: ["SE" + "RVICE_VALUE=ops_eyJiDBAeEwu+Db6YgwbAS1J1fKnkJg+jzXmD6g+BJa4puvsNGEkyTl6nww9OrOPCQht4sxKmreav1OMeBMMsYUgTKyOggzjEHFTRLzC9oyiql4fgxqHJ+We6wr8ZBGWrHIyuqDOv4HE5rZK5ASnSicj4ef0RkfVbV6nQ+W2PCdXKJSQp3Oi54ikQRkFzQDh0s/AK7KvvGU3540NlDlVtzJ9THSD8HHXJfsZyB0OXPnYstl3VZq6reHfhAXvlgmm4wASUK+R"],
    notFound: ["SE" + "RVICE_VALUE=ops_xxxxxxxxxxx+xxxxxxxxxxxxxxxxxx+xxxxxxx+xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx+xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx+xxxxxxxxxxxxxxxxxxxxxxxxxxxx/xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx+x"],
  },
);
