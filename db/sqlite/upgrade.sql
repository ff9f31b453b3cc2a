-- Brings a database made by an earlier version of schema.sql up to date; run each statement once,
-- on a database that lacks what it adds (init-db makes new databases complete).

-- A stored form keeps the path of the page that committed it.
ALTER TABLE FormValidator ADD COLUMN PagePath varchar(400) NULL COLLATE NOCASE
    CONSTRAINT "FormValidator.PagePath varchar(400)" CHECK (length(PagePath) <= 400);

-- Sign-in accounts of the site: members (member_ref names whose records they are) and the membership
-- office (role 'staff'). Passwords are kept only as Argon2id hashes; demo_only 'Y' marks the accounts
-- of the demo data, which a real site never keeps.
CREATE TABLE IF NOT EXISTS site_account (
    site_account_ref INTEGER PRIMARY KEY AUTOINCREMENT,
    email_address varchar(200) NOT NULL COLLATE NOCASE CONSTRAINT "site_account.email_address varchar(200)" CHECK (length(email_address) <= 200),
    password_hash varchar(200) NOT NULL CONSTRAINT "site_account.password_hash varchar(200)" CHECK (length(password_hash) <= 200),
    role varchar(10) NOT NULL COLLATE NOCASE CHECK (role IN ('member', 'staff')) CONSTRAINT "site_account.role varchar(10)" CHECK (length(role) <= 10),
    member_ref int NULL,
    display_name varchar(200) NULL COLLATE NOCASE CONSTRAINT "site_account.display_name varchar(200)" CHECK (length(display_name) <= 200),
    demo_only char(1) NULL COLLATE NOCASE CONSTRAINT "site_account.demo_only char(1)" CHECK (length(demo_only) <= 1)
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_site_account_email ON site_account (email_address);
